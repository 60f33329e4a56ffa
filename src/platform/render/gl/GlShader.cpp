/*
 * Turns a vertex and a fragment source into one linked GL program and caches its uniform
 * locations. Build has to succeed before Uniform can look anything up, and a failed step comes
 * back as text led by the shader's name.
 */
#include "platform/render/gl/GlShader.h"

#include <vector>

namespace scramble {

namespace {
GLuint Compile(GLenum stage, const char* source, std::string& error) {
    GLuint s = glCreateShader(stage);
    // GLSL wants the version line first, so it is supplied here and sources must not carry their
    // own.
    const char* parts[] = {"#version 330 core\n", source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The extra zeroed char keeps the text terminated even when the driver reports a log
        // length of 0.
        std::vector<char> log(size_t(len) + 1);
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlShader::~GlShader() {
    if (program) glDeleteProgram(program);
}

bool GlShader::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                     std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return error = std::string(name) + ": " + error, false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        // Not attached to a program yet, so nothing else would free it.
        glDeleteShader(vs);
        return error = std::string(name) + ": " + error, false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only flagged here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(size_t(len) + 1);
        glGetProgramInfoLog(program, len, nullptr, log.data());
        error = std::string(name) + ": link: " + log.data();
        glDeleteProgram(program);
        // Zero keeps the destructor from deleting it again.
        program = 0;
        return false;
    }
    return true;
}

GLint GlShader::Uniform(const char* uniformName) {
    auto it = locations.find(uniformName);
    if (it != locations.end()) return it->second;
    // An unknown name gives -1, which is cached too and which glUniform calls ignore.
    GLint loc = glGetUniformLocation(program, uniformName);
    locations.emplace(uniformName, loc);
    return loc;
}

}  // namespace scramble
