/*
 * Turns a scene into pixels through OpenGL: one walk over the hierarchy collects draw items,
 * cameras, world labels and a light, and each view then culls, sorts and draws those items in
 * instanced batches. Init must have succeeded on a current GL context before anything is drawn.
 * Render gathers once, then takes the cameras in depth order; the first to draw also gets the
 * shadow map, the sky and the labels. OverviewPose and RenderSubtree each gather a single subtree
 * for pictures. The gathered lists, the shadow matrix and the statistics are shared members, so a
 * new gather replaces what the last one left.
 */
#include "platform/render/gl/GlRenderer.h"

// Contents: 1. shaders  2. set-up  3. gathering the scene  4. views, culling and batching
// 5. shadow map  6. sky  7. frames and course pictures.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <typeinfo>

#include "platform/anim/Animator.h"
#include "platform/mesh/MeshHolder.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/gl/DrawOrder.h"
#include "platform/render/gl/GlFrameTarget.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"

namespace scramble {

namespace {

// ---- 1. Shaders. ----

const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProj;
// Straight into the shadow map's texture coordinates and depth: the light's projection is
// orthographic, so there is no divide, and the bias from clip space is folded in.
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
// The same at every corner of an instance: not interpolated, which spares a software rasteriser
// the set-up and the per-pixel interpolation of eight values.
flat out vec4 vColor;
flat out vec4 vParams;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec3 vShadow;
// Not interpolated: the symbol count rounds it, and a width on a rounding edge (3.6 / 2.4 + 0.5) must
// round the same way across the whole face.
flat out vec3 vScale;
void main() {
    mat4 M = mat4(iM0, iM1, iM2, iM3);
    vec4 world = M * vec4(aPos, 1.0);
    mat3 m = mat3(M);
    // The cofactor matrix carries normals through non-uniform scale without an inverse.
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    float det = dot(m[0], cof[0]);
    vNormal = cof * aNormal * sign(det);
    vWorld = world.xyz;
    vColor = iColor;
    vParams = iParams;
    vLocal = aPos;
    vLocalNormal = aNormal;
    vScale = vec3(length(m[0]), length(m[1]), length(m[2]));
    vShadow = (uShadowMatrix * vec4(world.xyz + normalize(vNormal) * 0.04, 1.0)).xyz;
    gl_Position = uViewProj * world;
}
)";

// Shades the instances in up to three stages: fading and pictures (compiled out under PLAIN),
// light with rim and highlights, then fog. With vParams.w at 0.5 the pattern drops the cells
// holding 0 to 7, half of every 4 x 4 block; at 1 it drops all 16. A symbol face 5 units wide gets
// floor(5 / 2.4 + 0.5) = 2 cells of 2.5 units. A lit channel of 1.0 rolls off to 0.82 + 0.18 /
// 1.396, about 0.95. The thresholds on vParams.z stand between the whole numbers GatherNode
// writes, so both sides must change together.
const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vParams;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec3 vShadow;
flat in vec3 vScale;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uTexture;
out vec4 fragColor;

#ifdef SHADOWED
float ShadowAt(vec3 p) {
    // Three filtered taps on a triangle a texel from the point: each tap is itself a 2 x 2
    // comparison blend, so the edge is a soft ramp about three texels wide, as even in every
    // direction as four taps on a square made it. The taps are most of what a lit pixel costs a
    // software rasteriser; two taps leave a stepped edge across their diagonal.
    const vec2 tri[3] = vec2[](vec2(0.0, 1.0), vec2(-0.866, -0.5), vec2(0.866, -0.5));
    float sum = 0.0;
    for (int i = 0; i < 3; ++i) sum += texture(uShadowMap, vec3(p.xy + tri[i] * uShadowTexel, p.z));
    // Fade out towards the map's border so that its edge never shows; outside the map and beyond its
    // far end, lit. Without a branch: a software rasteriser would run the taps all the same.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float inside = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0) * step(p.z, 1.0);
    return mix(1.0, sum * (1.0 / 3.0), inside);
}
#endif

void main() {
    // PLAIN: the variant for instances without pictures, symbols or fading. A software rasteriser
    // runs both ways of every branch its pixels might take, and without a discard it can write depth
    // before shading.
#ifndef PLAIN
    // A faded object (vParams.w: the share to leave out) drops pixels in an ordered 4 x 4 pattern,
    // which reads as see-through without sorting or blending.
    if (vParams.w > 0.0) {
        ivec2 p = ivec2(gl_FragCoord.xy) & 3;
        const float bayer[16] = float[](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0,
                                        13.0, 5.0);
        if ((bayer[p.y * 4 + p.x] + 0.5) / 16.0 < vParams.w) discard;
    }
#endif
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    // One square root serves the view direction and the fog's distance.
    vec3 toCamera = uCamPos - vWorld;
    float distSq = dot(toCamera, toCamera);
    float invDist = inversesqrt(distSq);
    vec3 V = toCamera * invDist;
    vec4 base = vColor;
#ifndef PLAIN
    if (vParams.z > 2.5) {
        // A colour's symbol over every face, repeated about every 2.4 world units and kept square
        // whatever the object's scale, so that a tall gate shows a column of them and a floor tile one.
        vec3 an = abs(vLocalNormal);
        vec2 uv, size;
        if (an.y >= an.x && an.y >= an.z) uv = vLocal.xz + 0.5, size = vScale.xz;
        else if (an.z >= an.x) uv = vLocal.xy + 0.5, size = vScale.xy;
        else uv = vLocal.zy + 0.5, size = vScale.zy;
        vec2 count = max(vec2(1.0), floor(size / 2.4 + 0.5));
        vec2 cellSize = size / count;
        float side = min(cellSize.x, cellSize.y) * 0.62;
        // The level of detail comes from positions in symbol units, which run on across the cells'
        // seams where the cells' own coordinates jump.
        // Taken before the branch: derivatives inside it would be undefined where neighbouring pixels
        // take the other way.
        vec2 flip = vec2(1.0, -1.0);
        vec2 alongX = dFdx(uv * size / side) * flip, alongY = dFdy(uv * size / side) * flip;
        vec2 q = (fract(uv * count) - 0.5) * cellSize / side + 0.5;
        if (all(greaterThan(q, vec2(0.0))) && all(lessThan(q, vec2(1.0)))) {
            vec4 t = textureGrad(uTexture, vec2(q.x, 1.0 - q.y), alongX, alongY);
            base.rgb = mix(base.rgb, t.rgb, t.a);
        }
    } else if (vParams.z > 0.5) {
        vec3 an = abs(vLocalNormal);
        vec2 uv;
        bool onFace = true;
        if (an.y >= an.x && an.y >= an.z) uv = vLocal.xz + 0.5;
        else if (an.z >= an.x) uv = vLocal.xy + 0.5;
        else onFace = false;
        if (vParams.z > 1.5) {
            vec4 t = texture(uTexture, vec2(uv.x, 1.0 - uv.y));
            if (t.a < 0.4) discard;
            base *= t;
        } else if (onFace) {
            // A picture on a tile: inset a little so the tile's rim keeps its colour.
            vec2 inset = (uv - 0.5) * 1.12 + 0.5;
            if (all(greaterThan(inset, vec2(0.0))) && all(lessThan(inset, vec2(1.0)))) {
                vec4 t = texture(uTexture, vec2(inset.x, 1.0 - inset.y));
                base.rgb = mix(base.rgb, t.rgb, t.a);
            }
        }
    }
#endif
    vec3 color = base.rgb;
    if (vParams.x > 0.5) {
        float ndl = dot(N, -uSunDir);
        float wrapped = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
#ifdef SHADOWED
        float shadow = ShadowAt(vShadow);
#else
        float shadow = 1.0;
#endif
        shadow = mix(1.0, shadow, clamp(ndl * 4.0 + 0.6, 0.0, 1.0));
        vec3 hemi = mix(uGroundAmbient, uSkyAmbient, N.y * 0.5 + 0.5);
        float facing = max(dot(N, V), 0.0);
        // Shade in shadow leans to the sky's blue, as a cartoon's does.
        vec3 shade = mix(vec3(0.80, 0.84, 1.0), vec3(1.0), shadow);
        // A soft fill from the viewer keeps walls bright when the sun stands straight overhead, as
        // it does on the courses.
        vec3 light = hemi * shade + uSunColor * wrapped * shadow + vec3(0.24) * facing;
        float away = 1.0 - facing;
        float rim = away * away * away * 0.22;
        color = base.rgb * light + rim * mix(base.rgb, vec3(1.0), 0.6);
        color += base.rgb * vParams.y;
        // Highlights roll off instead of clipping, so bright pastels keep their hue.
        vec3 over = max(color - 0.82, 0.0);
        color = min(color, 0.82) + over / (1.0 + over * 2.2);
    }
    float fog = smoothstep(uFog.x, uFog.y, distSq * invDist);
    fragColor = vec4(mix(color, uFogColor, fog * 0.85), 1.0);
}
)";

// Reads the instance matrix from the same attribute locations as the lit shader, so one vertex
// array per mesh serves both passes. The normals, colours and switches it leaves out stay enabled
// in that array and are ignored.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

// Empty because the shadow framebuffer has no colour attachment: the rasteriser writes the depth
// by itself.
const char* kDepthFragment = R"(
void main() {}
)";

// Makes one triangle from the vertex number alone: vertices 0, 1 and 2 land on (-1, -1), (3, -1)
// and (-1, 3), which covers the whole -1..1 square with no buffer bound. The z of 1 with a w of 1
// puts it exactly on the far plane, which DrawSky's depth test relies on.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTan;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uBelow;
uniform vec3 uSunDir;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(uForward + uRight * vNdc.x * uTan.x + uUp * vNdc.y * uTan.y);
    float h = dir.y;
    vec3 c = h > 0.0 ? mix(uHorizon, uZenith, pow(clamp(h, 0.0, 1.0), 0.6)) : mix(uHorizon, uBelow, clamp(-h * 3.0, 0.0, 1.0));
    // A soft glow where the sun would be, and a few drifting cloud bands.
    float sun = max(dot(dir, -uSunDir), 0.0);
    // The 24th power by squaring: a software rasteriser's pow is a logarithm and an exponential.
    float sun2 = sun * sun, sun4 = sun2 * sun2, sun8 = sun4 * sun4;
    c += vec3(1.0, 0.95, 0.8) * (sun8 * sun8 * sun8) * 0.35;
    float band = sin(dir.x * 7.0 + dir.z * 3.0) * sin(dir.z * 5.0 - dir.x * 2.0 + h * 9.0);
    float clouds = smoothstep(0.55, 0.85, band) * smoothstep(0.02, 0.18, h) * (1.0 - smoothstep(0.35, 0.6, h));
    c = mix(c, vec3(1.0), clouds * 0.55);
    fragColor = vec4(c, 1.0);
}
)";

// A half-space: Dot(n, p) + d is the signed distance of p, positive on the inner side, as long as
// n has unit length.
struct Plane {
    Vec3 n;
    float d;
};

// Reads the six clip planes out of a view-projection matrix. A point is inside when -w <= x <= w,
// and the same for y and z, so the matrix's last row plus or minus another row gives one plane
// each. This holds for perspective and orthographic matrices alike: for a box reaching 16 units to
// each side, w + x >= 0 is x / 16 + 1 >= 0, normalised to x + 16 >= 0.
std::array<Plane, 6> FrustumPlanes(const Mat4& vp) {
    // The matrix is stored by columns, so the elements of one row lie four apart.
    auto row = [&](int i) { return std::array<float, 4>{vp.m[i], vp.m[4 + i], vp.m[8 + i], vp.m[12 + i]}; };
    auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    std::array<Plane, 6> planes;
    auto make = [](const std::array<float, 4>& a, const std::array<float, 4>& b, float s) {
        Plane p{{a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]}, a[3] + s * b[3]};
        float len = p.n.Length();
        // Dividing n and d by the same length leaves the plane where it is and makes d a distance
        // in world units, which SphereVisible compares with a radius. A zero normal is kept as it
        // is, to avoid dividing by zero.
        if (len > 0) p.n = p.n / len, p.d /= len;
        return p;
    };
    planes[0] = make(r3, r0, 1);
    planes[1] = make(r3, r0, -1);
    planes[2] = make(r3, r1, 1);
    planes[3] = make(r3, r1, -1);
    planes[4] = make(r3, r2, 1);
    planes[5] = make(r3, r2, -1);
    return planes;
}

// Rejects a sphere when it lies wholly behind a single plane. A sphere near a corner can be
// outside the volume without being behind one plane; it counts as visible, which costs a draw but
// loses nothing.
bool SphereVisible(const std::array<Plane, 6>& planes, const Vec3& c, float r) {
    for (const Plane& p : planes)
        if (Dot(p.n, c) + p.d < -r) return false;
    return true;
}

// Mat4 already has OpenGL's column order, hence no transposing. Like the two setters below, this
// writes into the program in use at the moment, so the shader's Use() has to come first.
void SetMat(GLint loc, const Mat4& m) {
    glUniformMatrix4fv(loc, 1, GL_FALSE, m.m);
}
void SetVec3(GLint loc, const Vec3& v) {
    glUniform3f(loc, v.x, v.y, v.z);
}
void SetColor(GLint loc, const Color& c) {
    glUniform3f(loc, c.r, c.g, c.b);
}

// Clip space's -1..1 to the shadow map's 0..1 texture coordinates and depth.
const Mat4 kShadowBias = Mat4::TRS({0.5f, 0.5f, 0.5f}, Quat::Identity(), {0.5f, 0.5f, 0.5f});

// Blends red, green and blue by t, with t = 0 giving a and t = 1 giving b. The result is opaque
// whatever alpha the inputs had, and t is not clamped.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

}  // namespace

// ---- 2. Set-up. ----

GlRenderer::GlRenderer() = default;

// Needs the GL context to be still current, since clearing the caches runs GlMesh's destructors,
// which delete GL objects. The tests for zero cover a renderer whose Init was not run or stopped
// half way.
GlRenderer::~GlRenderer() {
    meshes.clear();
    for (auto& cache : coarseMeshes) cache.clear();
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
    if (shadowTex) glDeleteTextures(1, &shadowTex);
}

// Draws a subtree into an offscreen target and installs the result as the sprite spriteId. It
// gathers twice, once to choose the pose and once to draw, and leaves the member lists holding the
// subtree. Returns false, with no sprite set, when there is no target of that size.
bool GlRenderer::PhotographSubtree(Scene& scene, SceneObject& root, const std::string& spriteId, int width,
                                   int height) {
    // Saved before PictureTarget and the drawing, both of which may bind other framebuffers, so
    // that this can be called between other drawing.
    GLint framebuffer = 0, viewport[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GlFrameTarget* target = PictureTarget(width, height);
    bool isMade = target != nullptr;
    if (isMade) {
        // The aspect is that of the picture itself, so the framing suits the target and not the
        // screen.
        ViewPose pose = OverviewPose(scene, root, float(width) / float(height));
        RenderSubtree(scene, root, pose, width, height, target->DrawFramebuffer());
        // Read back rows from the top and upload as any sprite, so the picture stands the right way up.
        sprites.SetOverride(spriteId, SpriteTextures::Upload(target->Read()));
    }
    // Restored on the failing path too, as asking for the target may already have changed the
    // binding.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return isMade;
}

void GlRenderer::BindOutput(GLuint target, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
}

// glGetString gives null when no context is current, and building a std::string from null is
// undefined, hence the question mark in its place.
std::string GlRenderer::RendererString() {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + " (OpenGL " + str(GL_VERSION) + ")";
}

// Builds the shaders and the shadow map's objects. It stops at the first failure, returning false
// with the reason in error; objects made up to then are left to the destructor.
bool GlRenderer::Init(std::string& error) {
    // The index is a set of bits, and DrawItems puts the same bits together to pick a shader from
    // litShaders. A new variant bit therefore has to be added in both places.
    for (uint8_t variant = 0; variant < kLitVariants; ++variant) {
        bool plain = variant & kPlainVariant, shadowed = variant & kShadowedVariant;
        // The defines go in front of the shader's text because the preprocessor must have met them
        // before it reaches the #ifndef and #ifdef lines that they steer.
        std::string fragment = std::string(plain ? "#define PLAIN\n" : "") +
                               (shadowed ? "#define SHADOWED\n" : "") + kLitFragment;
        std::string name = std::string("lit") + (plain ? " plain" : "") + (shadowed ? " shadowed" : "");
        if (!litShaders[variant].Build(name.c_str(), kLitVertex, fragment.c_str(), error)) return false;
    }
    if (!depthShader.Build("depth", kDepthVertex, kDepthFragment, error)) return false;
    if (!skyShader.Build("sky", kSkyVertex, kSkyFragment, error)) return false;
    // A core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes. The sky's triangle is drawn with this empty one.
    glGenVertexArrays(1, &emptyVao);
    glGenBuffers(1, &instanceBuffer);

    glGenTextures(1, &shadowTex);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    // Floating-point depth: a software rasteriser compares the lookups' taps as they are stored,
    // where fixed-point depth is unpacked and converted at every tap.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    // Together with the compare mode below, linear filtering makes each lookup blend a 2 x 2 block
    // of comparison results. ShadowAt's three taps count on that for their soft edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A tap that reaches a texel past the border repeats the edge; with wrapping it would pick up
    // a shadow from the opposite side of the map.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups return the result of a comparison, not the depth: 1 where the reference is at most
    // the stored depth, meaning that nothing nearer the light covers the point. A sampler2DShadow
    // has undefined results without this mode.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
    // The framebuffer holds depth alone. With a colour buffer still selected for drawing or
    // reading, OpenGL 3.3 would report it as incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Unbound before the result is looked at, so that a failing Init does not leave the shadow
    // framebuffer bound either.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) return error = "the shadow map's framebuffer is incomplete", false;

    if (Engine* e = Engine::CurrentOrNull()) sprites.SetAssetsDir(e->Templates().AssetsDir());
    return true;
}

// Finds the GPU copy of a mesh by its address, uploading it on first use. Later calls return that
// first upload without looking at the vertices again. The pointer stays good while the entry is
// cached, since the map owns the GlMesh through a unique_ptr and rehashing does not move it.
GlMesh* GlRenderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes.find(mesh.get());
    if (it != meshes.end()) return it->second.second.get();
    auto gl = std::make_unique<GlMesh>();
    gl->Upload(*mesh);
    GlMesh* raw = gl.get();
    // The cache holds the mesh too, so that its address cannot be reused by another mesh.
    meshes.emplace(mesh.get(), std::make_pair(mesh, std::move(gl)));
    return raw;
}

GlMesh* GlRenderer::CoarseFor(const std::shared_ptr<const Mesh>& mesh, GlMesh::Detail detail) {
    // Slot 1 holds the tiny meshes and slot 0 the coarse ones. Detail::Fine must not be asked for
    // here: it would store a null in slot 0, which later requests for the coarse mesh would then
    // find.
    auto& cache = coarseMeshes[detail == GlMesh::Detail::Tiny ? 1 : 0];
    auto it = cache.find(mesh.get());
    if (it != cache.end()) return it->second.second.get();
    std::unique_ptr<GlMesh> gl;
    if (MeshPtr coarse = GlMesh::CoarseStandIn(*mesh, detail)) {
        gl = std::make_unique<GlMesh>();
        gl->UploadExact(*coarse);
    }
    GlMesh* raw = gl.get();
    cache.emplace(mesh.get(), std::make_pair(mesh, std::move(gl)));
    return raw;
}

// ---- 3. Gathering. ----

namespace {
double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

// Times the walk. The time is added after GatherAll because that resets the statistics; DrawItems
// later adds its own share to the same sum.
void GlRenderer::Gather(Scene& scene, SceneObject* root, bool includeRootInactive) {
    auto t0 = std::chrono::steady_clock::now();
    GatherAll(scene, root, includeRootInactive);
    stats.ownMs += MsSince(t0);
}

// Refills the lists from the whole scene, or from the subtree under root when one is given. The
// light's values are not reset, only the flag, so a scene with no light keeps those found last.
void GlRenderer::GatherAll(Scene& scene, SceneObject* root, bool includeRootInactive) {
    items.clear();
    cameras.clear();
    worldText.clear();
    poseTurns.clear();
    lightFound = false;
    stats = {};
    if (root) {
        Mat4 parent;
        std::vector<Transform*> chain;
        // Collected from the parent upwards and multiplied in reverse, so that the outermost
        // transform stands leftmost. For A > B > root the chain is [B, A] and the product A * B.
        for (Transform* t = root->transform.Parent(); t; t = t->Parent()) chain.push_back(t);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            parent = parent * Mat4::TRS((*it)->LocalPosition(), (*it)->LocalRotation(), (*it)->LocalScale());
        // The flag lifts the activity test for root alone; inactive objects below it are still
        // left out.
        GatherNode(*root, parent, scene, includeRootInactive);
        // The light still comes from the scene.
        if (!lightFound)
            if (Light* l = scene.FindObjectOfType<Light>()) {
                light.direction = l->GetTransform().Forward().Normalized();
                light.color = l->color;
                light.intensity = l->intensity;
                light.shadows = l->shadows == LightShadows::Soft;
                lightFound = true;
            }
        return;
    }
    Mat4 identity;
    // Copy: gathering never changes the hierarchy, but roots may be appended by callers later.
    for (Transform* t : scene.RootTransforms()) GatherNode(t->Object(), identity, scene, false);
}

void GlRenderer::GatherCameras(SceneObject& object) {
    // Under a canvas only cameras count: a panel may carry the camera of its own 3D view (the
    // costume store's preview), which then shows exactly while the panel does.
    if (!object.ActiveSelf()) return;
    // Comparing typeid matches the exact class, so a type derived from Camera would not be picked
    // up here. GatherNode tests its components in the same way.
    for (const auto& c : object.Components())
        if (const Component& component = *c; typeid(component) == typeid(Camera) && c->IsEnabled())
            cameras.push_back(
                {static_cast<Camera*>(c.get()), object.transform.Position(), object.transform.Rotation()});
    for (Transform* child : object.transform.Children()) GatherCameras(child->Object());
}

// Visits one object and then its children, carrying the world matrix down instead of asking each
// transform for its own. pose is set for the direct children of a posed figure; the walk below
// them passes none on, so deeper parts simply follow their parent.
void GlRenderer::GatherNode(SceneObject& object, const Mat4& parentWorld, Scene& scene, bool force,
                            const FigurePose* pose) {
    // Returning here drops the whole subtree, which is how an inactive parent hides children that
    // are active themselves.
    if (!force && !object.ActiveSelf()) return;
    ++stats.objectsVisited;
    const Transform& t = object.transform;
    Quat localRotation = t.LocalRotation();
    // The turn multiplies from the right, so it acts in the part's own axes, on top of its resting
    // rotation.
    if (pose)
        if (const Quat* turn = pose->TurnOf(object)) localRotation = localRotation * *turn;
    Mat4 world = parentWorld * Mat4::TRS(t.LocalPosition(), localRotation, t.LocalScale());
    // Remembered during the loop and used after it, since the renderer, the holder and the
    // animator may stand in any order among the components.
    MeshRenderer* renderer = nullptr;
    MeshHolder* holder = nullptr;
    const Animator* animator = nullptr;
    for (const auto& c : object.Components()) {
        const Component& component = *c;
        const std::type_info& type = typeid(component);
        // A canvas ends the visit: components after it, and everything beneath except cameras, are
        // not gathered.
        if (type == typeid(Canvas)) {
            // The interface draws canvases.
            for (Transform* child : t.Children()) GatherCameras(child->Object());
            return;
        }
        if (type == typeid(Animator)) {
            if (c->IsEnabled()) animator = static_cast<const Animator*>(c.get());
        } else if (type == typeid(MeshRenderer)) {
            if (c->IsEnabled()) renderer = static_cast<MeshRenderer*>(c.get());
        } else if (type == typeid(MeshHolder)) {
            holder = static_cast<MeshHolder*>(c.get());
        } else if (type == typeid(SpriteRenderer)) {
            auto* s = static_cast<SpriteRenderer*>(c.get());
            if (!s->IsEnabled() || !s->sprite.IsSet()) continue;
            // Kept for the life of the program, so MeshFor meets the same address each time and
            // the quad is uploaded once.
            static const MeshPtr quad = PrimitiveMeshes::Get("quad");
            Item item{};
            item.mesh = MeshFor(quad);
            // A null coarse makes DrawItems skip the choice of detail and draw the quad as it is.
            item.coarse = item.tiny = nullptr;
            item.texture = sprites.Get(s->sprite.id);
            // A flat quad has no inside, and with culling on it would vanish when seen from
            // behind.
            item.doubleSided = true;
            item.castShadows = false;
            item.layer = object.layer;
            Mat4 m = world * Mat4::TRS({0, 0, 0}, Quat::Identity(), {s->size.x, s->size.y, 1});
            std::memcpy(item.data.model, m.m, sizeof(m.m));
            item.data.color[0] = s->color.r, item.data.color[1] = s->color.g, item.data.color[2] = s->color.b;
            item.data.color[3] = s->color.a;
            // Unlit, no emission, and mode 2, in which the fragment shader cuts out texels with
            // alpha below 0.4. The fade in params[3] keeps the zero from Item's initialisation.
            item.data.params[0] = 0, item.data.params[1] = 0, item.data.params[2] = 2;
            item.center = m.TransformPoint({0, 0, 0});
            // Half the diagonal of a unit square is 0.7071, rounded up to 0.71 and scaled by the
            // longer side. A 2 x 1 sprite gets 1.42 against a true 1.12: too large is harmless for
            // culling, too small would make it pop out at the screen's edge.
            item.radius = 0.71f * std::max(m.Column(0).Length(), m.Column(1).Length());
            items.push_back(item);
        } else if (type == typeid(Light)) {
            auto* l = static_cast<Light*>(c.get());
            // The first enabled light in the order of the walk wins, and later ones have no
            // effect.
            if (l->IsEnabled() && !lightFound) {
                light.direction = t.Forward().Normalized();
                light.color = l->color;
                light.intensity = l->intensity;
                light.shadows = l->shadows == LightShadows::Soft;
                lightFound = true;
            }
        } else if (type == typeid(Camera)) {
            if (c->IsEnabled())
                cameras.push_back({static_cast<Camera*>(c.get()), t.Position(), t.Rotation()});
        } else if (type == typeid(TextLabel)) {
            if (c->IsEnabled())
                worldText.push_back({static_cast<TextLabel*>(c.get()), world.TransformPoint({0, 0, 0})});
        }
    }
    // An object without both components, or whose holder has no mesh, draws nothing itself, yet
    // its children are still visited.
    if (renderer && holder && holder->mesh) {
        const Material* mat = renderer->sharedMaterial.Get();
        Item item{};
        item.mesh = MeshFor(holder->mesh.mesh);
        item.coarse = CoarseFor(holder->mesh.mesh, GlMesh::Detail::Coarse);
        item.tiny = CoarseFor(holder->mesh.mesh, GlMesh::Detail::Tiny);
        const ColorCue* cue = mat ? mat->cue : nullptr;
        // A picture of its own wins over a colour's symbol.
        bool pictured = mat && mat->texture.IsSet();
        item.texture = pictured ? sprites.Get(mat->texture.id) : cue ? sprites.Get(CueSymbolSprite(*cue)) : 0;
        item.doubleSided = false;
        item.castShadows = renderer->castShadows;
        item.layer = object.layer;
        std::memcpy(item.data.model, world.m, sizeof(world.m));
        Color c = mat ? mat->color : Color::White();
        // The safe palette replaces the hue of cued materials only and keeps the material's alpha.
        if (cue && safePalette) c = Color{cue->safe.r, cue->safe.g, cue->safe.b, c.a};
        item.data.color[0] = c.r, item.data.color[1] = c.g, item.data.color[2] = c.b,
        item.data.color[3] = c.a;
        // A renderer without a material is drawn lit, white and without emission.
        item.data.params[0] = !mat || mat->lit ? 1.0f : 0.0f;
        item.data.params[1] = mat ? mat->emission : 0;
        // Anything other than 0 here also keeps the instance out of the plain shader variant,
        // which has no code for pictures or symbols.
        item.data.params[2] = pictured ? 1.0f : cue ? 3.0f : 0.0f;
        // Turns the share shown into the share left out: a fade of 0.25 becomes 0.75, and the
        // shader's pattern then drops 12 of every 16 pixels. Clamping keeps values above 1 from
        // going negative.
        item.data.params[3] = 1 - std::clamp(renderer->fade, 0.0f, 1.0f);
        const Mesh& mesh = *holder->mesh.mesh;
        Vec3 lc = (mesh.boundsMin + mesh.boundsMax) * 0.5f;
        // The sphere around the mesh's box: half its diagonal, then stretched by the largest of
        // the three axis scales. A unit cube has 0.87, and scaled by (1, 3, 1) it gets 2.6, which
        // encloses it however it is turned.
        float lr = (mesh.boundsMax - mesh.boundsMin).Length() * 0.5f;
        item.center = world.TransformPoint(lc);
        item.radius =
            lr * std::max({world.Column(0).Length(), world.Column(1).Length(), world.Column(2).Length()});
        items.push_back(item);
    }
    // Runs after the object's own mesh has been stored, so the body's movement shifts the children
    // and not a mesh on the figure's root.
    if (animator && figurePoser) {
        FigurePose own(poseTurns);
        FigureToPose figure{*animator, object, world.TransformPoint({0, 0, 0}),
                            scene.GetEngine().GetTime().time};
        if (figurePoser->Pose(figure, own)) {
            Mat4 body = world * Mat4::TRS(own.bodyPosition, own.bodyRotation, own.bodyScale);
            // own lives on this stack frame; the children may hold its address because their walk
            // ends before the return. When Pose declines, the plain walk below draws the figure at
            // rest.
            for (Transform* child : t.Children()) GatherNode(child->Object(), body, scene, false, &own);
            return;
        }
    }
    for (Transform* child : t.Children()) GatherNode(child->Object(), world, scene, false);
}

// ---- 4. Views, culling, batching. ----

uint32_t GlRenderer::LayerMask(Scene& scene, const std::vector<std::string>& layers) {
    // An empty list means every layer, not none.
    if (layers.empty()) return 0xffffffffu;
    uint32_t mask = 0;
    // One bit for each layer, matched against 1u << item.layer, so layer numbers have to stay
    // below 32.
    for (const auto& name : layers) mask |= 1u << scene.LayerIndex(name);
    return mask;
}

// Derives the axes and matrices that culling, the sky, the labels and the choice of detail share.
// The mask, clear colour and depth are defaults that the callers may overwrite.
GlRenderer::CameraView GlRenderer::MakeView(const Vec3& pos, const Quat& rot, float fov, float nearZ,
                                            float farZ, float aspect) const {
    CameraView v;
    v.position = pos;
    v.forward = (rot * Vec3::Forward()).Normalized();
    v.right = (rot * Vec3::Right()).Normalized();
    v.up = (rot * Vec3::Up()).Normalized();
    v.view = Mat4::ViewFromCamera(pos, rot);
    v.proj = Mat4::Perspective(fov, aspect, nearZ, farZ);
    v.viewProj = v.proj * v.view;
    // Half the view's height at distance 1, with fov the vertical angle in degrees: 60 gives
    // 0.577. The half width is this times the aspect.
    v.tanHalfFov = std::tan(fov * kDegToRad * 0.5f);
    v.aspect = aspect;
    v.layerMask = 0xffffffffu;
    v.clear = Color::Hex(0x8fd3ff);
    v.depth = 0;
    return v;
}

// Runs one pass over the gathered items: cull, choose a level of detail, sort into batches, upload
// the instances and draw. In the shadow pass viewProj is the light's, while view is still the
// camera's and supplies the layers. toward is the direction along which the sort depth is
// measured.
void GlRenderer::DrawItems(const CameraView& view, bool shadowPass, const Mat4& viewProj, const Vec3& toward,
                           bool receiveShadows) {
    auto t0 = std::chrono::steady_clock::now();
    auto planes = FrustumPlanes(viewProj);
    // What lies wholly outside the shadow map's box is lit there: its pixels skip the lookup, which a
    // software rasteriser would otherwise pay for whatever the branch. The margin covers the lookup's
    // offset along the normal and the filter's reach.
    auto shadowBox = FrustumPlanes(lightViewProj);
    const float shadowMargin = 0.1f;
    visible.clear();
    keys.clear();
    // The height in pixels of one unit at distance 1. At 1080 pixels and 60 degrees it is about
    // 935, so a radius of 0.5 covers 47 pixels at distance 10 (fine) and 23 at distance 20
    // (coarse). The lower bound avoids dividing by zero for a field of view of 0.
    float pixelsPerUnit = float(viewHeight) * 0.5f / std::max(view.tanHalfFov, 1e-3f);
    for (const Item& item : items) {
        if (!(view.layerMask & (1u << item.layer))) continue;
        if (shadowPass && !item.castShadows) continue;
        if (!SphereVisible(planes, item.center, item.radius)) {
            if (!shadowPass) ++stats.meshesCulled;
            continue;
        }
        GlMesh* mesh = item.mesh;
        if (item.coarse) {
            // In the shadow map by its size there, never finer than coarse: the soft edge is wider
            // than what the outline changes.
            float distance = std::max(Dot(item.center - view.position, view.forward), 0.1f);
            // The distance above is measured along the view and held to at least 0.1, so an item
            // around or behind the camera's plane gets a large size and not a negative one. The
            // light's projection has no perspective, so the shadow pass needs no distance.
            GlMesh::Detail detail = GlMesh::DetailFor(shadowPass ? item.radius * shadowTexelsPerUnit
                                                                 : item.radius * pixelsPerUnit / distance);
            if (shadowPass && detail == GlMesh::Detail::Fine) detail = GlMesh::Detail::Coarse;
            if (detail == GlMesh::Detail::Coarse) mesh = item.coarse;
            if (detail == GlMesh::Detail::Tiny) mesh = item.tiny ? item.tiny : item.coarse;
        }
        // visible and keys grow in step, one entry each per item, because the sorted order indexes
        // both. The stored pointers lead into items, which must not change until the pass is over.
        visible.emplace_back(&item, mesh);
        // The depth pass has one shader and no textures.
        bool plain = shadowPass || (item.data.params[2] < 0.5f && item.data.params[3] <= 0);
        // receiveShadows is tested before the box, since lightViewProj may be left from an earlier
        // view when no map was drawn for this one.
        bool shadowed = !shadowPass && receiveShadows &&
                        SphereVisible(shadowBox, item.center, item.radius + shadowMargin);
        uint8_t variant = uint8_t((plain ? kPlainVariant : 0) | (shadowed ? kShadowedVariant : 0));
        // Mesh, texture, culling and shader variant are what a single draw call cannot change
        // midway. The shadow pass gives the texture and culling fixed values, so casters that
        // differ in those alone share a batch. The last value is the near side of the bounding
        // sphere along toward.
        keys.push_back({mesh, shadowPass ? 0u : item.texture, !shadowPass && item.doubleSided, variant,
                        Dot(item.center, toward) - item.radius});
    }
    if (visible.empty()) {
        stats.ownMs += MsSince(t0);
        return;
    }
    // Each batch is a run within order, and the instances are copied in that same order, so
    // batch.start serves both as an index into order and as a position in the stream.
    std::vector<size_t> order = DrawOrder(keys, batches);
    instances.clear();
    instances.reserve(visible.size());
    for (size_t i : order) instances.push_back(visible[i].first->data);
    // The clock stops before the GL calls: ownMs measures this code's work and leaves out the
    // driver's.
    stats.ownMs += MsSince(t0);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Orphan the stream each pass so the driver never waits for the previous pass's draws.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(GlInstance)), instances.data(),
                 GL_STREAM_DRAW);
    if (shadowPass)
        stats.shadowCasters += int(visible.size());
    else
        stats.meshesDrawn += int(visible.size());
    // Starts as null in every pass, since another program may have been in use before; within the
    // pass a shader is bound again only when the variant changes.
    const GlShader* bound = nullptr;
    for (const DrawBatch& batch : batches) {
        // The first item speaks for its batch, because texture and culling are part of the key
        // that formed it.
        const Item* first = visible[order[batch.start]].first;
        GlMesh* mesh = visible[order[batch.start]].second;
        if (!shadowPass) {
            const GlShader* shader = &litShaders[keys[order[batch.start]].variant];
            if (shader != bound) shader->Use(), bound = shader;
            // Unit 1 is what uTexture is set to; unit 0 holds the shadow map for the whole pass
            // and must not be rebound here.
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, first->texture);
            if (first->doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
        }
        mesh->DrawInstanced(instanceBuffer, batch.start * sizeof(GlInstance), int(batch.count));
        stats.triangles += long(mesh->IndexCount() / 3) * long(batch.count);
        ++stats.drawCalls;
    }
    // A double-sided batch may have come last, and the code after this pass would inherit its
    // disabled culling.
    glEnable(GL_CULL_FACE);
}

// ---- 5. Shadow map. ----

void GlRenderer::DrawShadowMap(const CameraView& view) {
    // Fit a square around the part of the world in front of the camera, snapped to whole texels so
    // shadows do not crawl while the camera moves. Its near edge at the camera: nothing behind it
    // shows, and with the sun high its shadows fall behind too. 32 texels a unit keep the soft edge
    // as wide as it was on a larger map; beyond the square, where a contestant is a few pixels tall,
    // shadows fade out.
    const float radius = 16.0f, depth = 120.0f;
    // Set before DrawItems, which measures casters in texels with it: at 32 texels a unit, a
    // radius of 0.5 is 16 texels and still coarse, while 0.4 is 12.8 and tiny.
    shadowTexelsPerUnit = float(kShadowSize) / (2 * radius);
    Vec3 focus = view.position + view.forward * radius;
    Vec3 dir = light.direction.Normalized();
    Vec3 up = std::fabs(dir.z) > 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    // LookRotation needs an up vector that is not parallel to the direction. A light within about
    // 26 degrees of the vertical therefore uses a horizontal axis; the others use the world's up.
    if (std::fabs(dir.y) < 0.9f) up = Vec3::Up();
    Quat rot = Quat::LookRotation(dir, up);
    Vec3 right = rot * Vec3::Right(), lup = rot * Vec3::Up();
    float texel = 2 * radius / float(kShadowSize);
    // Rounds the centre down to a whole texel along the map's two axes. With a texel of 1/32, 5.02
    // becomes 5.0 and stays there until the camera has moved a full texel. The depth needs no
    // rounding, as moving along the light does not shift the texel grid.
    float fx = std::floor(Dot(focus, right) / texel) * texel,
          fy = std::floor(Dot(focus, lup) / texel) * texel;
    float fz = Dot(focus, dir);
    Vec3 snapped = right * fx + lup * fy + dir * fz;
    // The light's camera stands 60 units before the focus and sees 120 deep, so casters well above
    // the view still reach the map.
    Mat4 lightView = Mat4::ViewFromCamera(snapped - dir * (depth * 0.5f), rot);
    Mat4 lightProj = Mat4::Ortho(-radius, radius, -radius, radius, 0.1f, depth);
    lightViewProj = lightProj * lightView;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Pushes the stored depths away from the light, more on steep slopes, so that a surface does
    // not shadow itself through rounding. The vertex shader's small step along the normal works
    // towards the same end.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.6f, 3.0f);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    depthShader.Use();
    SetMat(depthShader.Uniform("uViewProj"), lightViewProj);
    // Nearest the light first: the depth test then spares the map's writes behind the first surface.
    DrawItems(view, true, lightViewProj, dir, false);
    // Left on, it would shift the depths of the world pass as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
    // DrawView looks up the map only while this is set; Render and RenderSubtree clear it at their
    // start so that an old map is not used.
    shadowReady = true;
}

// ---- 6. Sky. ----

void GlRenderer::DrawSky(const CameraView& view, const Color& horizon) {
    // Drawn on the far plane after the world, so that only the pixels the world left empty (their
    // depth still the cleared far plane) pay for the gradient: on a software rasteriser every
    // shaded pixel counts, and a course covers most of the view. The big triangle turns the other
    // way from the world's front faces, and the shadow pass leaves culling on.
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared depth of 1, so the usual GL_LESS would reject every one
    // of its pixels.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    skyShader.Use();
    SetVec3(skyShader.Uniform("uForward"), view.forward);
    SetVec3(skyShader.Uniform("uRight"), view.right);
    SetVec3(skyShader.Uniform("uUp"), view.up);
    glUniform2f(skyShader.Uniform("uTan"), view.tanHalfFov * view.aspect, view.tanHalfFov);
    // The same mix as the fog colour in DrawView, so distant objects fade towards the horizon's
    // colour.
    SetColor(skyShader.Uniform("uHorizon"), Mix(horizon, Color::White(), 0.35f));
    SetColor(skyShader.Uniform("uZenith"), Mix(horizon, Color::Hex(0x2f6fe0), 0.75f));
    SetColor(skyShader.Uniform("uBelow"), Mix(horizon, Color::Hex(0xbfe9ff), 0.5f));
    // The sky's glow has a fixed direction of its own and does not follow the scene's light.
    SetVec3(skyShader.Uniform("uSunDir"), Vec3{0.35f, -0.55f, 0.75f}.Normalized());
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // glClear obeys the depth mask too: left off, the next view's depth clear would do nothing.
    // The depth function goes back to what the world pass uses.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// ---- 7. Frames. ----

void GlRenderer::DrawView(const CameraView& view, bool withSky, bool drawShadows) {
    // The first camera's sky covers every pixel its world leaves, so only depth is cleared.
    glClear(GL_DEPTH_BUFFER_BIT);
    // The states are set anew for each view because Render and RenderSubtree finish with depth
    // testing and culling off, and the sky changes them in between.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Mesh triangles turn counter-clockwise seen from outside in the world's coordinates; the view
    // mirrors z into OpenGL's clip space, which turns them clockwise on screen, so front faces are
    // the clockwise ones.
    glFrontFace(GL_CW);
    // Uniforms belong to a program, and which variants get used is known only inside DrawItems, so
    // every one receives the full set first.
    for (GlShader& shader : litShaders) {
        shader.Use();
        SetMat(shader.Uniform("uViewProj"), view.viewProj);
        // Takes a world position through the light's clip space and then x * 0.5 + 0.5, so -1
        // becomes 0 and 1 stays 1, as the lookup expects.
        SetMat(shader.Uniform("uShadowMatrix"), kShadowBias * lightViewProj);
        Vec3 sun = light.direction.Normalized();
        SetVec3(shader.Uniform("uSunDir"), sun);
        Color sc = light.color;
        float k = 0.55f * light.intensity;
        glUniform3f(shader.Uniform("uSunColor"), sc.r * k, sc.g * k, sc.b * k * 0.95f);
        glUniform3f(shader.Uniform("uSkyAmbient"), 0.62f, 0.66f, 0.76f);
        glUniform3f(shader.Uniform("uGroundAmbient"), 0.46f, 0.42f, 0.45f);
        SetVec3(shader.Uniform("uCamPos"), view.position);
        SetColor(shader.Uniform("uFogColor"), Mix(view.clear, Color::White(), 0.35f));
        // Fog begins 60 units from the camera and is complete at 260. Halfway, at 160, smoothstep
        // gives 0.5, and the shader's factor of 0.85 makes that a blend of 0.425.
        glUniform2f(shader.Uniform("uFog"), 60.0f, 260.0f);
        glUniform1f(shader.Uniform("uShadowTexel"), 1.0f / float(kShadowSize));
        glUniform1i(shader.Uniform("uShadowMap"), 0);
        glUniform1i(shader.Uniform("uTexture"), 1);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex);
    DrawItems(view, false, view.viewProj, view.forward, drawShadows && shadowReady);
    if (withSky) DrawSky(view, view.clear);
}

// Draws one frame into target. Cameras later in the order clear depth but not colour, so their
// items lie over the earlier picture.
void GlRenderer::Render(Scene& scene, int width, int height, GLuint target) {
    viewWidth = std::max(1, width);
    viewHeight = std::max(1, height);
    Gather(scene, nullptr, false);
    if (figurePoser) figurePoser->FrameDrawn(scene.GetEngine().GetTime().time);
    uint32_t layersDrawn = 0;
    for (const Item& item : items) layersDrawn |= 1u << item.layer;
    float aspect = float(viewWidth) / float(viewHeight);
    // The lowest depth draws first. The sort is stable, so cameras of equal depth keep the order
    // in which the walk found them.
    std::stable_sort(cameras.begin(), cameras.end(), [](const GatheredCamera& a, const GatheredCamera& b) {
        return a.camera->depth < b.camera->depth;
    });
    shadowReady = false;
    bool first = true;
    worldLabels.clear();
    for (const GatheredCamera& gc : cameras) {
        Camera& cam = *gc.camera;
        // A camera whose layers hold nothing this frame (the interface's, whose panels are drawn on
        // top afterwards; the store's preview while no costume is shown) neither clears nor draws.
        uint32_t mask = LayerMask(scene, cam.cullingLayers);
        if (!(mask & layersDrawn)) continue;
        bool isOverridden = cam.isMain && mainViewOverride;
        // The override moves and turns the main camera; its field of view, clip distances, layers
        // and clear colour still apply.
        CameraView view = MakeView(isOverridden ? mainViewOverride->position : gc.position,
                                   isOverridden ? mainViewOverride->rotation : gc.rotation, cam.fieldOfView,
                                   cam.nearClip, cam.farClip, aspect);
        view.layerMask = mask;
        view.clear = cam.clearColor;
        view.depth = cam.depth;
        // The map is fitted to one view, so it is drawn for the first camera that draws, and the
        // later ones go without shadows.
        bool shadows = first && shadowsAllowed && light.shadows;
        if (shadows) DrawShadowMap(view);
        // Bound after the shadow map, which has its own framebuffer and viewport.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, viewWidth, viewHeight);
        DrawView(view, first, shadows);
        if (first) {
            // World-space labels are placed by the first (the world's) camera.
            for (const auto& [label, pos] : worldText) {
                Vec3 rel = pos - view.position;
                float z = Dot(rel, view.forward);
                // Drops labels behind the camera or almost at it, which also keeps z away from
                // zero in the divisions below.
                if (z < 0.3f) continue;
                float sx = Dot(rel, view.right) / (z * view.tanHalfFov * aspect);
                float sy = Dot(rel, view.up) / (z * view.tanHalfFov);
                // The visible range is -1 to 1; the margin keeps a label whose centre is just
                // outside while part of it may still show.
                if (std::fabs(sx) > 1.2f || std::fabs(sy) > 1.2f) continue;
                // Converts to pixels with y downwards: on a width of 1920, sx = 0.5 gives 1440,
                // and sy = 1 gives the top row. The scale is 1 at distance 10 with a 60 degree
                // view and 0.5 at distance 20; a narrower view enlarges it.
                worldLabels.push_back({label, (sx * 0.5f + 0.5f) * float(viewWidth),
                                       (0.5f - sy * 0.5f) * float(viewHeight),
                                       10.0f / z * (std::tan(30 * kDegToRad) / view.tanHalfFov)});
            }
        }
        // Reached only by a camera that drew, so one skipped for its layers does not use up the
        // sky, the shadows or the labels.
        first = false;
    }
    if (first) {
        // No camera: an empty sky, so that a screen never shows garbage.
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, viewWidth, viewHeight);
        CameraView view = MakeView({0, 2, -10}, Quat::Identity(), 60, 0.1f, 500, aspect);
        glClearColor(view.clear.r, view.clear.g, view.clear.b, 1);
        // Depth is cleared too, because the sky's depth test passes only against the far plane.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawSky(view, view.clear);
    }
    // Leaves no vertex array bound and the 3D states off for whatever draws next.
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

// Chooses a view from above and in front of the subtree that takes in its items. It gathers to
// find them, replacing the lists of the last frame.
ViewPose GlRenderer::OverviewPose(Scene& scene, SceneObject& root, float aspect) {
    Gather(scene, &root, true);
    // Starts inside out, so the first item sets both corners; if none counts, lo.x stays above
    // hi.x, which the test below uses to fall back on a fixed pose.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const Item& item : items) {
        // Huge floors and backdrops would push the view far away; frame the course itself.
        if (item.radius > 80) continue;
        lo = {std::min(lo.x, item.center.x), std::min(lo.y, item.center.y), std::min(lo.z, item.center.z)};
        hi = {std::max(hi.x, item.center.x), std::max(hi.y, item.center.y), std::max(hi.z, item.center.z)};
    }
    ViewPose pose;
    if (lo.x > hi.x) {
        pose.position = root.transform.Position() + Vec3{0, 8, -14};
        pose.rotation = Quat::Euler(25, 0, 0);
        return pose;
    }
    Vec3 center = (lo + hi) * 0.5f;
    Vec3 extent = (hi - lo) * 0.5f;
    Vec3 dir = Vec3{0, -0.62f, 1}.Normalized();
    // The field of view is vertical, so the width is divided by the aspect to compare with the
    // height. Half extents of (30, 2, 20) at an aspect of 1.5 give max(20, 14, 2, 4) = 20. The 4
    // keeps a single small object from being viewed too closely.
    float size = std::max({extent.x / std::max(aspect, 0.1f), extent.z * 0.7f, extent.y, 4.0f});
    // The distance at which size fills half the view's height, plus a part of the depth because
    // the near end is closer: with the 20 above and a 60 degree view, 34.6 + 6 = 40.6.
    float dist = size / std::tan(pose.fieldOfView * kDegToRad * 0.5f) + extent.z * 0.3f;
    pose.position = center - dir * dist;
    pose.rotation = Quat::LookRotation(dir, Vec3::Up());
    return pose;
}

// Draws one subtree from the given pose into target, as a single view with sky, even when root
// itself is inactive. It gathers for itself, so it does not depend on OverviewPose having run.
void GlRenderer::RenderSubtree(Scene& scene, SceneObject& root, const ViewPose& pose, int width, int height,
                               GLuint target) {
    Gather(scene, &root, true);
    float aspect = float(width) / float(std::max(1, height));
    CameraView view = MakeView(pose.position, pose.rotation, pose.fieldOfView, 0.3f, 600, aspect);
    Camera* main = Camera::Main();
    // Takes the main camera's background, so that sky and fog match the game's own view.
    view.clear = main ? main->clearColor : Color::Hex(0x8fd3ff);
    view.layerMask = LayerMask(scene, {});
    shadowReady = false;
    bool shadows = shadowsAllowed;
    if (shadows) DrawShadowMap(view);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    DrawView(view, true, shadows);
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace scramble
