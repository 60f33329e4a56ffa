#pragma once
// A linked OpenGL program with its uniform locations looked up once.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace scramble {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    /// Compiles and links; false with `error` holding the driver's log (and which stage failed).
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(program); }
    /// Location of a uniform, -1 when the driver optimised it away.
    GLint Uniform(const char* uniformName);
    GLuint Id() const { return program; }

private:
    GLuint program = 0;
    std::unordered_map<std::string, GLint> locations;
};

}  // namespace scramble
