#include "platform/render/GlRenderer.h"

#include "platform/core/JsonReader.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <cstdlib>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>
#include <set>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#ifdef __linux__
#include <sched.h>
#endif

#include <SDL_cpuinfo.h>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ParticleField.h"
#include "platform/render/ProceduralAssets.h"
#include "platform/render/ProceduralMesh.h"
#include "platform/render/RenderLists.h"
#include "platform/render/ScreenLayer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"

namespace sc {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// ---- shaders: one body each, for GLSL 3.30 and GLSL ES 3.00 ----------------------------------

// Meshes are drawn instanced: placement, colour, emission and the lamps that reach them come
// with each instance. Their normals are their faces', so the sun, the shadow map's place and a
// texture laid by world position are worked out per vertex, exactly as per pixel, and cheaper:
// what a software renderer pays most for is each value handed from vertex to pixel. Lamps are
// lit per pixel, so that a headlight's pool shows on a big face. Each batch draws with the
// program built for what it needs: "LAMPS n" only for the objects exactly n lamps reach,
// "SHADOWS" only while the sun casts, "TEXTURED" only for a textured look; a software renderer
// pays for every line of the fragment shader whether its result is used or not, a lamp skipped
// by a branch included.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmission;
layout(location = 9) in vec3 aNormalX;
layout(location = 10) in vec3 aNormalY;
layout(location = 11) in vec3 aNormalZ;
layout(location = 12) in vec4 aLights;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec2 uTiles;
uniform float uWorldTile; // metres a repeat for a texture laid by world position; 0: the mesh's own
uniform vec2 uFog; // the fog's share per metre of depth, and at the camera: 0 and 0 without fog
// Every corner of a face has the face's normal and the instance's colour: the face's light is
// the same all over it and goes over flat, which a software renderer neither sets up nor
// interpolates for each pixel.
flat out vec4 vAmbient; // the colour in the ambient light, and its alpha
flat out vec3 vDirect;  // the colour in the sunlight that reaches the face
flat out vec3 vEmission;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef SHADOWS
out vec3 vShadow;  // the place in the shadow map, 0..1, its depth biased for the face's slope
#endif
// How far into the fog, before it is clamped: linear in depth, so exact across any face.
out float vFog;
#ifdef LAMPS
// The colour and the face's normal are the same at every corner: handed over flat, they cost
// nothing a pixel.
flat out vec3 vColor;
out vec3 vWorld;
flat out vec3 vNormal;
flat out vec4 vLights;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(aNormalX, aNormalY, aNormalZ) * aNormal);
    float facing = dot(n, -uLightDir);
    vAmbient = vec4(aColor.rgb * mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5), aColor.a);
    vDirect = aColor.rgb * uLightColor * max(facing, 0.0);
    vEmission = aEmission.rgb;
#ifdef SHADOWS
    // The sun's view is orthographic: w is 1, and the place is linear across the face.
    vShadow = (uLightViewProj * world).xyz * 0.5 + 0.5;
    vShadow.z -= 0.0004 + 0.0015 * (1.0 - abs(facing));
#endif
    vFog = dot(world.xyz - uCameraPos, uCameraForward) * uFog.x + uFog.y;
#ifdef TEXTURED
    if (uWorldTile > 0.0) {
        // On the plane the face mostly lies in, so that walls and roads of any size share a grain.
        vec3 a = abs(n);
        vUv = (a.y >= max(a.x, a.z) ? world.xz : (a.x >= a.z ? vec2(world.z, -world.y) : vec2(world.x, -world.y))) / uWorldTile;
    } else {
        vUv = aUv * uTiles;
    }
#endif
#ifdef LAMPS
    vColor = aColor.rgb;
    vWorld = world.xyz;
    vNormal = n;
    vLights = aLights;
#endif
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kMeshFragment = R"(
flat in vec4 vAmbient;
flat in vec3 vDirect;
flat in vec3 vEmission;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef SHADOWS
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
in float vFog;
uniform vec3 uFogColor;
#ifdef LAMPS
flat in vec3 vColor;
in vec3 vWorld;
flat in vec3 vNormal;
flat in vec4 vLights;
// Lamps: position and range; colour times intensity, and the cosine of the cone's edge (-2 for
// a point light); the way it shines, and the cosine inside which a spot is at full strength.
uniform vec4 uLampPos[8];
uniform vec4 uLampColor[8];
uniform vec4 uLampDir[8];

vec3 lamp(int k, vec3 n) {
    vec3 d = uLampPos[k].xyz - vWorld;
    float dist = length(d);
    vec3 l = d / max(dist, 0.0001);
    float fall = clamp(1.0 - dist * dist / (uLampPos[k].w * uLampPos[k].w), 0.0, 1.0);
    float cone = 1.0;
    if (uLampColor[k].w > -1.5) cone = smoothstep(uLampColor[k].w, uLampDir[k].w, dot(-l, uLampDir[k].xyz));
    return uLampColor[k].rgb * (max(dot(n, l), 0.0) * fall * fall * cone);
}
#endif
layout(location = 0) out vec4 fragColor;

float litFraction() {
#ifdef SHADOWS
    vec3 p = vShadow;
#ifdef GL_ES
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
#endif
    // Beside the map the lookup reads its border, the farthest depth: lit, at no cost a pixel.
    return p.z >= 1.0 ? 1.0 : texture(uShadowMap, p);
#else
    return 1.0;
#endif
}

void main() {
#ifdef TEXTURED
    vec4 t = texture(uTexture, vUv);
#else
    const vec4 t = vec4(1.0);
#endif
    vec3 c = t.rgb * (vAmbient.rgb + vDirect * litFraction());
#ifdef LAMPS
    vec3 lit = vec3(0.0);
    for (int i = 0; i < LAMPS; ++i) lit += lamp(int(vLights[i]), vNormal); // vNormal is of unit length
    c += t.rgb * vColor * lit;
#endif
    c += vEmission;
    c = mix(c, uFogColor, clamp(vFog, 0.0, 1.0));
    fragColor = vec4(c, vAmbient.a * t.a);
}
)";

// The sky: one triangle over the screen at the far plane, drawn after the opaque meshes so that
// only what they leave uncovered is shaded. Up from the horizon the haze turns into the camera's
// colour; the sun is a disc with a glow where the directional light comes from.
constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uInverseViewProj;
out vec4 vFar;
void main() {
    vFar = uInverseViewProj * vec4(aCorner, 1.0, 1.0);
    gl_Position = vec4(aCorner, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(
in vec4 vFar;
uniform vec3 uCameraPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPos);
    vec3 c = mix(uHorizon, uZenith, smoothstep(0.0, 0.3, dir.y));
    if (dir.y < 0.0) c = uHorizon * (1.0 - 0.15 * smoothstep(0.0, -0.2, dir.y));
    float s = max(dot(dir, uSunDir), 0.0);
    // s to the 24th by squaring: pow costs a software renderer far more.
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
    c += uSunColor * (smoothstep(0.9992, 0.9996, s) + 0.25 * s8 * s8 * s8);
    fragColor = vec4(c, 1.0);
}
)";

constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (aModel * vec4(aPosition, 1.0)); }
)";

constexpr const char* kDepthFragment = R"(
void main() {}
)";

constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

constexpr const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
    if (fragColor.a < 0.002) discard;
}
)";

// The 3D view stretched over the window where no HUD shape lies: nothing but the picture, the
// form a software renderer fills by its fast path for plain copies (the sprite's colour, unread,
// is dropped when the program is linked).
constexpr const char* kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); }
)";

// The 3D view stretched over the window with the HUD, drawn at the window's size with its
// colours already weighed by their cover, laid over it: one pass for what would be a stretch and
// a blended draw of every HUD shape.
constexpr const char* kComposeFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform sampler2D uHud;
layout(location = 0) out vec4 fragColor;
void main() {
    // The picture is the window's size and read without filtering: texel for pixel, and the
    // software renderer's cheap path for a plain read, which a fetch by position is not.
    vec4 hud = texture(uHud, vUv);
    fragColor = hud + texture(uTexture, vUv) * (1.0 - hud.a);
}
)";

GLuint compileStage(GLenum stage, const std::string& source, std::string& errors, const char* name) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        errors += std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.c_str() + "\n";
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint buildProgram(GlRenderer::Dialect d, const char* vs, const char* fs, const char* name, std::string& errors,
                    const char* defines = "") {
    GLuint v = compileStage(GL_VERTEX_SHADER, GlRenderer::shaderSource(d, std::string(defines) + vs), errors, name);
    GLuint f = compileStage(GL_FRAGMENT_SHADER, GlRenderer::shaderSource(d, std::string(defines) + fs), errors, name);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        errors += std::string(name) + " program: " + log.c_str() + "\n";
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// At most this many lamps light a frame, and each object takes the nearest few of them.
constexpr int kMaxLamps = 8;
constexpr int kLampsPerObject = 4;

// The mesh program's variants, by what they draw: a place in `mesh` for each; the lamps that
// reach an object, 0 to kLampsPerObject, count in steps of kMeshLampStep.
constexpr int kMeshShadows = 1, kMeshTextured = 2, kMeshLampStep = 4, kMeshVariants = kMeshLampStep * (kLampsPerObject + 1);
constexpr int meshVariant(bool shadows, bool textured, int lamps) {
    return (shadows ? kMeshShadows : 0) | (textured ? kMeshTextured : 0) | lamps * kMeshLampStep;
}

struct Programs {
    GLuint mesh[kMeshVariants] = {};
    GLuint depth = 0, sprite = 0, sky = 0, compose = 0, stretch = 0;
    std::string errors;
    explicit Programs(GlRenderer::Dialect d) {
        for (int v = 0; v < kMeshVariants; ++v) {
            std::string defines;
            if (const int lamps = v / kMeshLampStep) defines += "#define LAMPS " + std::to_string(lamps) + "\n";
            if (v & kMeshShadows) defines += "#define SHADOWS 1\n";
            if (v & kMeshTextured) defines += "#define TEXTURED 1\n";
            const std::string name = "mesh (" + (defines.empty() ? std::string("plain") : defines) + ")";
            mesh[v] = buildProgram(d, kMeshVertex, kMeshFragment, name.c_str(), errors, defines.c_str());
        }
        depth = buildProgram(d, kDepthVertex, kDepthFragment, "shadow", errors);
        sprite = buildProgram(d, kSpriteVertex, kSpriteFragment, "sprite", errors);
        sky = buildProgram(d, kSkyVertex, kSkyFragment, "sky", errors);
        compose = buildProgram(d, kSpriteVertex, kComposeFragment, "compose", errors);
        stretch = buildProgram(d, kSpriteVertex, kStretchFragment, "stretch", errors);
    }
    void release() {
        for (GLuint& p : mesh) {
            if (p) glDeleteProgram(p);
            p = 0;
        }
        for (GLuint p : {depth, sprite, sky, compose, stretch})
            if (p) glDeleteProgram(p);
        depth = sprite = sky = compose = stretch = 0;
    }
};

// ---- small helpers ------------------------------------------------------------------------------

// The haze at the horizon under a sky of that colour; the fog fades into it, so that far things
// melt into the sky instead of ending at the far plane.
Vec3 skyHorizon(Color sky, float daylight) {
    return glm::mix(Vec3(sky.r, sky.g, sky.b), Vec3(0.86f, 0.89f, 0.93f) * daylight, 0.55f);
}

// How much the sky lights the world: a low sun (dusk) dims the haze and the ambient light with
// it, so that lamps show; a full sun leaves both as they are.
float daylightOf(const Light* sun) {
    if (!sun || !std::isfinite(sun->intensity)) return 1.0f;
    return std::clamp(sun->intensity, 0.25f, 1.0f);
}

struct SpriteVertex {
    float x, y, z, u, v, r, g, b, a;
};

struct MeshGpu {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
    float radius = 0; // of the sphere about the origin that holds it
    Vec3 half{0};     // of the box about the origin that holds it
    std::vector<std::pair<GLint, GLsizei>> parts; // first vertex and count, each drawn in its own material
    const MeshGpu* coarse = nullptr;   // the same shape with fewer facets, in the same parts; none: itself
    const MeshGpu* coarsest = nullptr; // fewer still, for a few pixels across; none: the coarse form
};

struct TextureGpu {
    TextureRef keep; // holds the resource so that its address is not reused
    GLuint id = 0;
    int width = 0, height = 0;
    float slice = 0;
    Vec2 tiles{1, 1}; // repeats across a mesh's texture coordinates
    float world = 0;  // metres a repeat when laid by world position
};

struct TextGpu {
    GLuint id = 0;
    int width = 0, height = 0;
    Vec2 uvMax{1, 1}; // the text's corner in its texture, which may be a pixel larger
    std::uint64_t lastUsed = 0;
};

// One mesh instance as the shaders read it; the normal matrix (the inverse transpose of the
// model's 3 x 3) is worked out here once rather than for every vertex.
struct Instance {
    float model[16];
    float color[4];
    float emission[4];
    float normal[12]; // three columns, xyz used
    float lights[4];  // the lamps that reach it, as places in this frame's list; -1 for none
};

// The 3D view's share of the window's size at the low and lowest qualities: a software
// renderer's cost follows the pixels it shades.
constexpr float kLowRenderScale = 0.75f;
constexpr float kLowestRenderScale = 0.5f;
// At the low quality a part this small casts no shadow: each caster is drawn a second time, into
// the shadow map, and a car's lamps and wheels cast inside its body's shadow anyway.
constexpr float kLowMinCasterRadius = 0.6f;

// Metres from the camera beyond which particle effects spawn nothing.
constexpr float kParticleReach = 120;

// A view volume's six planes, from its view-projection matrix; a sphere wholly outside any of
// them cannot be seen.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        const Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) planes[i] = p[i] / glm::length(Vec3(p[i]));
    }
    bool sees(const Vec3& c, float r) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r) return false;
        return true;
    }
    // The same for the sphere swept `reach` metres along `dir`: a caster's shadow goes that way.
    bool seesSwept(const Vec3& c, float r, const Vec3& dir, float reach) const {
        const Vec3 e = c + dir * reach;
        for (const Vec4& p : planes)
            if (std::max(glm::dot(Vec3(p), c), glm::dot(Vec3(p), e)) + p.w < -r) return false;
        return true;
    }
};

// What a lamp can light: the ball of its range, and for a spot the cone inside it (nothing
// past its edge: the shader's cone is 0 there). A part is told by its sphere, and by its box
// too, so that a long road or a wide field is not lit from beside its ends.
struct LampReach {
    Vec3 at{0.0f}, dir{0, 0, 1};
    float range = 0, cosHalf = -1, sinHalf = 0;
    LampReach() = default;
    LampReach(const Light& l, const Vec3& position) : at(position), range(l.range) {
        const float half = glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f)) / 2;
        // A cone as wide as a half-space or wider is told by the range alone.
        if (l.lightType == Light::Type::Spot && half < kPi / 2) {
            dir = glm::normalize(forwardOf(l.object().rotation()));
            cosHalf = std::cos(half);
            sinHalf = std::sin(half);
        }
    }
    bool reaches(const Vec3& centre, float radius, const Mat4& model, const Vec3& half) const {
        const Vec3 v = centre - at;
        const float d2 = glm::dot(v, v);
        if (d2 >= (range + radius) * (range + radius)) return false;
        if (cosHalf >= 0) {
            // A ball beside the cone is farther than its radius from the cone's side; behind the
            // apex or past the range it is wholly on one side of the planes across the axis there.
            const float along = glm::dot(v, dir);
            const float aside = std::sqrt(std::max(d2 - along * along, 0.0f));
            if (cosHalf * aside - sinHalf * along > radius || along < -radius || along > range + radius) return false;
        }
        return boxReaches(model, half);
    }
    // Whether the ball of the range meets the box `half` about the origin placed by `model`; true
    // where the placement is sheared or flat, which the box cannot tell.
    bool boxReaches(const Mat4& model, const Vec3& half) const {
        const Vec3 axes[3] = {Vec3(model[0]), Vec3(model[1]), Vec3(model[2])};
        float len[3];
        for (int k = 0; k < 3; ++k)
            if ((len[k] = glm::length(axes[k])) < 1e-6f) return true;
        for (int k = 0; k < 3; ++k)
            if (std::abs(glm::dot(axes[k], axes[(k + 1) % 3])) > 1e-3f * len[k] * len[(k + 1) % 3]) return true;
        const Vec3 v = at - Vec3(model[3]);
        float out = 0;
        for (int k = 0; k < 3; ++k) {
            const float beyond = std::abs(glm::dot(v, axes[k])) / len[k] - half[k] * len[k];
            if (beyond > 0) out += beyond * beyond;
        }
        return out < range * range;
    }
};

// Instances drawn together: same mesh part, texture and winding.
struct Batch {
    const MeshGpu* mesh;
    int part;
    const TextureGpu* texture;
    bool mirrored;
    int lamps; // how many lamps reach each of its instances: drawn with that lamps' program
    bool shadowed; // its instances may lie in the shadow map's box: drawn with the shadows' program
    size_t first, count;
    float reach; // how far from the camera its nearest instance's far side lies
};

// A part drawn where its bounding sphere is fewer pixels (or shadow map texels) across than this
// takes its mesh's coarse form, under the second its coarsest; under the third (a part a pixel or
// so across at most: the sphere is wider than what it holds) it is left out.
constexpr float kCoarsePixels = 24;
constexpr float kCoarsestPixels = 6;
constexpr float kLeastPixels = 2;
// The most the mesh program moves a place in the shadow map toward the sun, of the map's depth.
constexpr float kShadowBias = 0.0004f + 0.0015f;

// One part of one mesh renderer, as found in this frame's walk.
struct MeshDraw {
    const MeshGpu* mesh;
    int part;
    MeshRenderer::Placed* placed;
    Vec3 centre;  // of its bounding sphere, in the world
    float radius; // of its bounding sphere
    float cover;  // the square root of the most its box can cover, seen from any side
    const Material* material; // its colour and glow are read only if it is drawn; none: white
    const TextureGpu* texture;
    bool castShadows;
    // In the view being drawn: the lamps that reach it (places in its list, -1 for none) and
    // how many they are.
    int lamps = 0;
    float lights[4] = {-1, -1, -1, -1};
};

// A part picked for this view or the shadow map, in the mesh it is drawn with there; what
// groups it into a batch is copied in, so that sorting reads nothing else.
struct Pick {
    const MeshGpu* mesh;
    const TextureGpu* texture;
    int part;
    bool mirrored;
    int lamps; // how many lamps reach it in the view
    bool shadowed; // it may take a shadow
    float depth; // the order in its batch
    const MeshDraw* draw;
};

struct SpriteDraw {
    const SpriteRenderer* sprite;
    Mat4 model;
};

} // namespace

// ---- the renderer's state ---------------------------------------------------------------------

struct GlRenderer::Impl {
    Settings settings;
    std::weak_ptr<const bool> contextLife;
    bool ownsContextObjects = false;
    Programs programs{Dialect::Glsl330};
    struct MeshUniforms {
        GLint viewProj, lightViewProj, tiles, worldTile, texture, shadowMap, lightDir, lightColor, ambientSky, ambientGround, fog,
            fogColor, cameraPos, cameraForward, lampPos, lampColor, lampDir;
    };
    MeshUniforms meshU[kMeshVariants]{}; // of each mesh program
    GLint depthLightViewProj = -1, spriteMatrix = -1, spriteTexture = -1, stretchMatrix = -1;
    struct {
        GLint inverseViewProj, cameraPos, zenith, horizon, sunDir, sunColor;
    } su{};
    GLuint instanceVbo = 0, casterVbo = 0;
    GLuint skyVao = 0, skyVbo = 0;
    std::vector<Instance> instances;

    // This frame's walk and its lists, kept between frames so that a steady frame allocates
    // nothing.
    std::vector<Camera*> cameras;
    std::vector<MeshDraw> opaque, blended;
    std::vector<SpriteDraw> sprites;
    std::vector<const Light*> lamps, shownLamps;
    std::vector<Pick> order, casters, blendedOrder;
    // The parent of the last part placed in this walk and where it is: no placement changes
    // while the renderer walks its lists.
    const GameObject* lastParent = nullptr;
    Mat4 lastParentModel{1.0f};
    float lastParentScale = 1; // the largest of its three axes
    std::vector<Batch> batches, shadowBatches;
    struct MaterialLook {
        std::string textureName;
        const TextureGpu* texture = nullptr;
    };
    std::unordered_map<const Material*, MaterialLook> looks;
    int warmedScene = -2;
    bool texturesUp = false; // every texture of the game made, at the first scene's readying

    // Drawn at a smaller size and stretched to the window when the render scale is below 1.
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0; // the colour is a texture, the depth a renderbuffer
    int sceneW = 0, sceneH = 0;

    std::map<std::string, MeshGpu, std::less<>> meshes;
    std::vector<std::pair<std::string, const MeshGpu*>> meshSlots; // each name once, in the order first drawn
    std::map<std::string, MeshGpu, std::less<>> coarseMeshes, coarsestMeshes; // by the name of the shape they stand for
    std::map<const Texture*, TextureGpu> textures;
    std::map<std::string, TextGpu> texts;
    std::string textKey;
    GLuint white = 0;
    GLuint samplerRepeat = 0, samplerClamp = 0, samplerText = 0, samplerHud = 0, samplerPixels = 0;
    bool hudSkipsMips = false; // samplerHud reads no mip levels
    GLuint shadowFbo = 0, shadowDepth = 0;
    int shadowSize = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    std::vector<SpriteVertex> batch;
    GLuint batchTexture = 0, batchSampler = 0;

    // A frame's screen layers are kept as shapes, in runs of one picture each, and drawn at its
    // end. Where the view is drawn off screen they go into a picture of the window's size, in
    // which only the places where a shape changed since the last frame are drawn again, and that
    // picture is laid over the stretched view in the same pass.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // screen pixels, the high edges outside
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        bool meets(const Box& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
        Box joined(const Box& b) const {
            return {std::min(x0, b.x0), std::min(y0, b.y0), std::max(x1, b.x1), std::max(y1, b.y1)};
        }
        long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
        bool operator==(const Box&) const = default;
    };
    struct HudRun {
        GLuint texture = 0, sampler = 0;
        std::uint32_t first = 0, count = 0; // vertices
        Box box;
    };
    std::vector<SpriteVertex> hudVerts, shownVerts;
    std::vector<HudRun> hudRuns, shownRuns; // this frame's; those the HUD picture holds
    std::vector<Box> hudDirty;
    bool recording = false, recorded = false;
    bool hudKept = false; // the HUD picture holds shownRuns
    GLuint hudFbo = 0, hudColor = 0;
    int hudW = 0, hudH = 0;
    GLint composeMatrix = -1;

    Resources builtins; // the renderer's own looks (particles, default button, overlay panel)
    TextRenderer text;
    ParticleField particles;
    bool particlesDue = false; // this frame's step is still to come
    void stepParticles(Engine& engine) {
        if (!particlesDue) return;
        particlesDue = false;
        particles.update(RenderLists::of(engine).emitters(), engine.time().deltaTime);
        stats.particles = static_cast<int>(particles.count());
    }
    std::set<std::string> warned;
    std::vector<std::string> overlay;
    std::vector<std::filesystem::path> captures;
    Stats stats;
    std::uint64_t frame = 0;

    Impl(Settings s, std::weak_ptr<const bool> life) : settings(std::move(s)), contextLife(std::move(life)), text(settings.fontFile) {
        if (!programs.errors.empty()) {
            programs.release();
            throw std::runtime_error("the renderer's shaders do not build:\n" + programs.errors);
        }
        ownsContextObjects = true;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint depthKind = GL_NONE;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depthKind);
        windowDepth = depthKind != GL_NONE;
        const GLubyte* name = glGetString(GL_RENDERER);
        settings = GlRenderer::withQuality(settings, name ? reinterpret_cast<const char*>(name) : "", GlRenderer::drawingCores());
        ProceduralAssets::addBuiltins(builtins);
        locate();
        makeSamplers();
        const std::uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glGenVertexArrays(1, &spriteVao);
        glGenBuffers(1, &spriteVbo);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(5 * sizeof(float)));
        glBindVertexArray(0);
        glGenBuffers(1, &instanceVbo);
        glGenBuffers(1, &casterVbo);
        const float corners[6] = {-1, -1, 3, -1, -1, 3};
        glGenVertexArrays(1, &skyVao);
        glGenBuffers(1, &skyVbo);
        glBindVertexArray(skyVao);
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindVertexArray(0);
    }

    ~Impl() {
        // Without the context its objects are gone already, and GL calls would have none to go
        // to. Without a token the owner promised to keep the context for our whole life.
        if (!ownsContextObjects || (hadToken() && contextLife.expired())) return;
        programs.release();
        for (auto& [n, m] : meshes) {
            glDeleteBuffers(1, &m.vbo);
            glDeleteVertexArrays(1, &m.vao);
        }
        for (auto* forms : {&coarseMeshes, &coarsestMeshes})
            for (auto& [n, m] : *forms) {
                glDeleteBuffers(1, &m.vbo);
                glDeleteVertexArrays(1, &m.vao);
            }
        for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
        for (auto& [k, t] : texts) glDeleteTextures(1, &t.id);
        glDeleteTextures(1, &white);
        GLuint samplers[5] = {samplerRepeat, samplerClamp, samplerText, samplerHud, samplerPixels};
        glDeleteSamplers(5, samplers);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowDepth) glDeleteTextures(1, &shadowDepth);
        glDeleteBuffers(1, &spriteVbo);
        glDeleteVertexArrays(1, &spriteVao);
        if (hudFbo) glDeleteFramebuffers(1, &hudFbo);
        if (hudColor) glDeleteTextures(1, &hudColor);
        glDeleteBuffers(1, &instanceVbo);
        glDeleteBuffers(1, &casterVbo);
        glDeleteBuffers(1, &skyVbo);
        glDeleteVertexArrays(1, &skyVao);
        if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
        if (sceneColor) glDeleteTextures(1, &sceneColor);
        if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
    }

    // A token was handed over (as opposed to an empty weak pointer).
    bool hadToken() const {
        const std::weak_ptr<const bool> none;
        return contextLife.owner_before(none) || none.owner_before(contextLife);
    }

    void locate() {
        auto meshUniforms = [](GLuint m) {
            auto u = [&](const char* n) { return glGetUniformLocation(m, n); };
            return MeshUniforms{u("uViewProj"),     u("uLightViewProj"), u("uTiles"),      u("uWorldTile"), u("uTexture"),
                                u("uShadowMap"),    u("uLightDir"),      u("uLightColor"), u("uAmbientSky"), u("uAmbientGround"),
                                u("uFog"),          u("uFogColor"),      u("uCameraPos"),  u("uCameraForward"), u("uLampPos"),
                                u("uLampColor"),    u("uLampDir")};
        };
        for (int v = 0; v < kMeshVariants; ++v) meshU[v] = meshUniforms(programs.mesh[v]);
        depthLightViewProj = glGetUniformLocation(programs.depth, "uLightViewProj");
        auto k = [&](const char* n) { return glGetUniformLocation(programs.sky, n); };
        su = {k("uInverseViewProj"), k("uCameraPos"), k("uZenith"), k("uHorizon"), k("uSunDir"), k("uSunColor")};
        spriteMatrix = glGetUniformLocation(programs.sprite, "uMatrix");
        spriteTexture = glGetUniformLocation(programs.sprite, "uTexture");
        for (int v = 0; v < kMeshVariants; ++v) {
            glUseProgram(programs.mesh[v]);
            glUniform1i(meshU[v].texture, 0);
            glUniform1i(meshU[v].shadowMap, 1);
        }
        glUseProgram(programs.sprite);
        glUniform1i(spriteTexture, 0);
        composeMatrix = glGetUniformLocation(programs.compose, "uMatrix");
        stretchMatrix = glGetUniformLocation(programs.stretch, "uMatrix");
        glUseProgram(programs.stretch);
        glUniform1i(glGetUniformLocation(programs.stretch, "uTexture"), 0);
        glUseProgram(programs.compose);
        glUniform1i(glGetUniformLocation(programs.compose, "uTexture"), 0);
        glUniform1i(glGetUniformLocation(programs.compose, "uHud"), 1);
        glUseProgram(0);
    }

    void makeSamplers() {
        // At the low qualities one mip level is read a pixel instead of two.
        const bool low = settings.quality == Quality::Low || settings.quality == Quality::Lowest;
        glGenSamplers(1, &samplerRepeat);
        glSamplerParameteri(samplerRepeat, GL_TEXTURE_MIN_FILTER, low ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(samplerRepeat, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(samplerRepeat, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glSamplerParameteri(samplerRepeat, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glGenSamplers(1, &samplerClamp);
        glSamplerParameteri(samplerClamp, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(samplerClamp, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(samplerClamp, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplerClamp, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The HUD's pictures are drawn about their own size or larger: at the low qualities its
        // pixels skip working out a mip level.
        glGenSamplers(1, &samplerHud);
        hudSkipsMips = low;
        glSamplerParameteri(samplerHud, GL_TEXTURE_MIN_FILTER, low ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
        glSamplerParameteri(samplerHud, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(samplerHud, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplerHud, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenSamplers(1, &samplerText);
        glSamplerParameteri(samplerText, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(samplerText, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(samplerText, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplerText, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenSamplers(1, &samplerPixels);
        glSamplerParameteri(samplerPixels, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(samplerPixels, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(samplerPixels, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplerPixels, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    void warnOnce(Engine& engine, const std::string& key, const std::string& message) {
        if (warned.insert(key).second) engine.log().error(message);
    }

    // ---- resources on the GPU ----------------------------------------------------------------

    // A renderer's mesh: where it was found last time, when that place still holds its name, so
    // that a steady frame searches no names.
    const MeshGpu* mesh(Engine& engine, const MeshRenderer& r) {
        std::size_t& slot = r.placed.meshSlot;
        if (slot < meshSlots.size() && meshSlots[slot].first == r.mesh) return meshSlots[slot].second;
        const MeshGpu* found = findMesh(engine, r);
        slot = 0;
        while (slot < meshSlots.size() && meshSlots[slot].first != r.mesh) ++slot;
        if (slot == meshSlots.size()) meshSlots.emplace_back(r.mesh, found);
        return found;
    }

    const MeshGpu* findMesh(Engine& engine, const MeshRenderer& r) {
        auto it = meshes.find(r.mesh);
        if (it != meshes.end()) return &it->second;
        auto built = ProceduralMesh::buildParts(r.mesh);
        if (!built) {
            warnOnce(engine, "mesh:" + r.mesh,
                     r.object().path() + ": MeshRenderer: no mesh named \"" + r.mesh +
                         "\" (built in: box, cylinder, capsule, sphere, plane, quad); drawing a box");
            auto box = meshes.find("box");
            if (box == meshes.end()) box = meshes.emplace("box", upload(*ProceduralMesh::buildParts("box"))).first;
            return &meshes.emplace(r.mesh, box->second).first->second;
        }
        MeshGpu& made = meshes.emplace(r.mesh, upload(*built)).first->second;
        if (auto coarse = ProceduralMesh::buildCoarse(r.mesh); coarse && coarse->parts.size() == made.parts.size())
            made.coarse = &coarseMeshes.emplace(r.mesh, upload(*coarse)).first->second;
        if (auto coarsest = ProceduralMesh::buildCoarse(r.mesh, 2); made.coarse && coarsest && coarsest->parts.size() == made.parts.size())
            made.coarsest = &coarsestMeshes.emplace(r.mesh, upload(*coarsest)).first->second;
        return &made;
    }

    MeshGpu upload(const ProceduralMesh::Mesh& built) {
        const std::vector<ProceduralMesh::Vertex>& v = built.vertices;
        MeshGpu m;
        GLint first = 0;
        for (int n : built.parts) {
            m.parts.push_back({first, n});
            first += n;
        }
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(ProceduralMesh::Vertex)), v.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(ProceduralMesh::Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ProceduralMesh::Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ProceduralMesh::Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ProceduralMesh::Vertex, uv)));
        for (GLuint a = 3; a <= 12; ++a) { // the instance's: model matrix, colour, emission, normal matrix, lamps
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        m.count = static_cast<GLsizei>(v.size());
        for (const auto& p : v) {
            m.radius = std::max(m.radius, glm::length(p.position));
            m.half = glm::max(m.half, glm::abs(p.position));
        }
        return m;
    }

    const TextureGpu* texture(Engine& engine, const TextureRef& t) {
        if (!t) return nullptr;
        auto it = textures.find(t.get());
        if (it != textures.end()) return &it->second;
        std::string problem;
        Image img = ProceduralAssets::makeTexture(*t, &problem);
        return uploadTexture(engine, t, img, problem);
    }

    // Makes the pictures side by side on a few threads (each is made from its recipe alone),
    // then sends them up on this one, which alone may call GL.
    void makeTextures(Engine& engine, const std::vector<TextureRef>& wanted) {
        std::vector<TextureRef> todo;
        for (const TextureRef& t : wanted)
            if (t && !textures.count(t.get()) && std::find(todo.begin(), todo.end(), t) == todo.end()) todo.push_back(t);
        std::vector<Image> images(todo.size());
        std::vector<std::string> problems(todo.size());
        std::vector<std::exception_ptr> failures(todo.size());
        std::atomic<size_t> next{0};
        auto work = [&] {
            for (size_t i; (i = next++) < todo.size();) {
                try {
                    images[i] = ProceduralAssets::makeTexture(*todo[i], &problems[i]);
                } catch (...) {
                    failures[i] = std::current_exception();
                }
            }
        };
        std::vector<std::thread> helpers;
        const size_t count = std::min<size_t>({size_t(std::max(1, GlRenderer::drawingCores())), 4, todo.size() / 4 + 1});
        for (size_t k = 1; k < count; ++k) helpers.emplace_back(work);
        work();
        for (std::thread& h : helpers) h.join();
        for (size_t i = 0; i < todo.size(); ++i) {
            if (failures[i]) std::rethrow_exception(failures[i]);
            uploadTexture(engine, todo[i], images[i], problems[i]);
        }
    }

    const TextureGpu* uploadTexture(Engine& engine, const TextureRef& t, const Image& img, const std::string& problem) {
        if (!problem.empty()) warnOnce(engine, "texture:" + t->name, problem + "; drawing it magenta");
        TextureGpu g;
        g.keep = t;
        g.width = img.width;
        g.height = img.height;
        if (t->recipe.is_object() && t->recipe.contains("slice") && t->recipe["slice"].is_number())
            g.slice = std::clamp(t->recipe["slice"].get<float>(), 0.0f, float(std::min(img.width, img.height)) / 2);
        if (t->recipe.is_object() && t->recipe.contains("tiles")) {
            const auto& v = t->recipe["tiles"];
            auto num = [](const nlohmann::json& j) { return j.is_number() ? std::clamp(j.get<float>(), 0.001f, 10000.0f) : 1.0f; };
            if (v.is_number()) g.tiles = Vec2(num(v));
            else if (v.is_array() && v.size() == 2) g.tiles = {num(v[0]), num(v[1])};
            else warnOnce(engine, "tiles:" + t->name, "texture \"" + t->name + "\": \"tiles\": expected a number or [u, v], found " + quoteJson(v));
        }
        if (t->recipe.is_object() && t->recipe.contains("world")) {
            const auto& v = t->recipe["world"];
            if (v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() > 0) g.world = std::min(v.get<float>(), 10000.0f);
            else warnOnce(engine, "world:" + t->name, "texture \"" + t->name + "\": \"world\": expected metres above 0, found " + quoteJson(v));
        }
        glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
        // The smaller levels are made here rather than by glGenerateMipmap: a software renderer
        // builds a program for that on first use (about 0.1 s, and again for other sizes), and
        // our pictures are small.
        GLint level = 0;
        for (Image mip = img; mip.width > 1 || mip.height > 1;) {
            mip = halved(mip);
            glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, mip.width, mip.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, mip.rgba.data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        return &textures.emplace(t.get(), std::move(g)).first->second;
    }

    // A material's main texture; `user` names who asked, in the one message about a missing one.
    const TextureGpu* namedTexture(Engine& engine, const Material& m, const GameObject& user) {
        if (m.mainTexture.empty()) return nullptr;
        TextureRef t = engine.resources().texture(m.mainTexture);
        if (!t) t = builtins.texture(m.mainTexture);
        if (!t) {
            if (!warned.count("texname:" + m.mainTexture))
                warnOnce(engine, "texname:" + m.mainTexture, user.path() + ": material \"" + m.name + "\": no texture named \"" +
                                                                 m.mainTexture + "\"; drawing it untextured");
            return nullptr;
        }
        return texture(engine, t);
    }

    // The same, remembered for the material until its texture name changes: no search by name
    // in a steady frame.
    const TextureGpu* materialTexture(Engine& engine, const Material& m, const GameObject& user) {
        MaterialLook& look = looks[&m];
        if (look.textureName != m.mainTexture || (!look.texture && !m.mainTexture.empty() && frame <= 2)) {
            look.textureName = m.mainTexture;
            look.texture = namedTexture(engine, m, user);
        }
        return look.texture;
    }

    const TextureGpu* builtin(Engine& engine, const std::string& name) {
        TextureRef t = engine.resources().texture(name);
        return texture(engine, t ? t : builtins.texture(name));
    }

    const TextGpu* textTexture(const std::string& s, int px, int wrap, TextRenderer::Align align) {
        // Made in a kept string, so that looking up a text drawn before allocates nothing.
        std::string& key = textKey;
        key.assign(s);
        char tail[48];
        const int n = std::snprintf(tail, sizeof tail, "%c%d:%d:%d", '\0', px, wrap, int(align));
        key.append(tail, size_t(std::max(0, n)));
        auto it = texts.find(key);
        if (it == texts.end()) {
            Image img = text.render(s, px, wrap, align);
            TextGpu g;
            g.width = img.width;
            g.height = img.height;
            if (!img.empty()) {
                // A side of 2^n pixels is made a pixel longer (left clear): a software renderer
                // builds its programs anew for pictures of such sides, and texts come in every size.
                auto pot = [](int side) { return (side & (side - 1)) == 0; };
                const int tw = img.width + (pot(img.width) ? 1 : 0), th = img.height + (pot(img.height) ? 1 : 0);
                if (tw != img.width || th != img.height) {
                    Image padded(tw, th);
                    for (int y = 0; y < img.height; ++y)
                        std::copy_n(img.at(0, y), size_t(img.width) * 4, padded.at(0, y));
                    g.uvMax = {float(img.width) / float(tw), float(img.height) / float(th)};
                    img = std::move(padded);
                }
                glGenTextures(1, &g.id);
                glBindTexture(GL_TEXTURE_2D, g.id);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
            }
            it = texts.emplace(key, g).first;
        }
        it->second.lastUsed = frame;
        return it->second.id ? &it->second : nullptr;
    }

    void forgetOldTexts() {
        if (frame % 30 != 0) return;
        for (auto it = texts.begin(); it != texts.end();) {
            if (frame - it->second.lastUsed > 60) {
                if (it->second.id) glDeleteTextures(1, &it->second.id);
                it = texts.erase(it);
            } else
                ++it;
        }
    }

    void ensureShadowMap() {
        const int size = std::clamp(settings.shadowMapSize, 256, 8192);
        if (shadowFbo && shadowSize == size) return;
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        if (!shadowDepth) glGenTextures(1, &shadowDepth);
        glBindTexture(GL_TEXTURE_2D, shadowDepth);
        // Sixteen bits step a few millimetres through the sun's depth range, far finer than the
        // lookup's bias, and a software renderer clears, writes and reads half the bytes.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        // Compared in the lookup, so that linear filtering blends the 2 x 2 results (ES too).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        const float farthest[4] = {1, 1, 1, 1};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        shadowSize = size;
    }

    // ---- the 2D / billboard batch ---------------------------------------------------------------

    void beginBatch(const Mat4& matrix) {
        glUseProgram(programs.sprite);
        glUniformMatrix4fv(spriteMatrix, 1, GL_FALSE, glm::value_ptr(matrix));
        glBindVertexArray(spriteVao);
        glActiveTexture(GL_TEXTURE0);
        batch.clear();
        batchTexture = 0;
    }

    void flush() {
        if (batch.empty()) return;
        if (recording) return keepRun();
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        glBindSampler(0, batchSampler);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(SpriteVertex)), batch.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
        ++stats.drawCalls;
        batch.clear();
    }

    // The batch as the next run of the screen layers' shapes.
    void keepRun() {
        HudRun run;
        run.texture = batchTexture;
        run.sampler = batchSampler;
        run.first = std::uint32_t(hudVerts.size());
        run.count = std::uint32_t(batch.size());
        float x0 = batch[0].x, y0 = batch[0].y, x1 = x0, y1 = y0;
        for (const SpriteVertex& v : batch) {
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        run.box = pixelsAround(x0, y0, x1, y1);
        hudRuns.push_back(run);
        hudVerts.insert(hudVerts.end(), batch.begin(), batch.end());
        batch.clear();
    }

    // The pixels a shape within these bounds may touch, with one to spare for rounding.
    static Box pixelsAround(float x0, float y0, float x1, float y1) {
        static constexpr float kFar = 1.0e6f;
        if (!std::isfinite(x0 + y0 + x1 + y1)) return {-int(kFar), -int(kFar), int(kFar), int(kFar)};
        auto lo = [](float v) { return int(std::clamp(std::floor(v) - 1, -kFar, kFar)); };
        auto hi = [](float v) { return int(std::clamp(std::ceil(v) + 1, -kFar, kFar)); };
        return {lo(x0), lo(y0), hi(x1), hi(y1)};
    }

    void use(GLuint tex, GLuint sampler) {
        if (tex == batchTexture && sampler == batchSampler) return;
        flush();
        batchTexture = tex;
        batchSampler = sampler;
    }

    void vertex(Vec3 p, Vec2 uv, Color c) { batch.push_back({p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a}); }

    // Corners in order top-left, top-right, bottom-right, bottom-left.
    void quad(const Vec3 (&p)[4], Vec2 uv0, Vec2 uv1, Color c) {
        const Vec2 uv[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
        for (int i : {0, 1, 2, 0, 2, 3}) vertex(p[i], uv[i], c);
    }

    void rect(const Rect& r, Vec2 uv0, Vec2 uv1, Color c) {
        const Vec3 p[4] = {{r.x, r.y, 0}, {r.xMax(), r.y, 0}, {r.xMax(), r.yMax(), 0}, {r.x, r.yMax(), 0}};
        quad(p, uv0, uv1, c);
    }

    // A picture stretched over the rectangle, its corners kept square when it has a slice.
    void sliced(const Rect& r, const TextureGpu& t, Color c, float scale) {
        if (t.slice <= 0) return rect(r, {0, 0}, {1, 1}, c);
        const float b = std::min({t.slice * scale * 0.5f, r.width / 2, r.height / 2});
        const float xs[4] = {r.x, r.x + b, r.xMax() - b, r.xMax()};
        const float ys[4] = {r.y, r.y + b, r.yMax() - b, r.yMax()};
        const float us[4] = {0, t.slice / float(t.width), 1 - t.slice / float(t.width), 1};
        const float vs[4] = {0, t.slice / float(t.height), 1 - t.slice / float(t.height), 1};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                rect({xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
    }

    // Clockwise from the top, as a fan of triangles whose outer points lie on the rectangle.
    void radial(const Rect& r, float amount, Color c) {
        const Vec2 centre = r.center();
        const float hw = r.width / 2, hh = r.height / 2;
        auto edgePoint = [&](float a) {
            const Vec2 d(std::sin(a), -std::cos(a));
            const float t = std::min(std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e9f, std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e9f);
            return centre + d * t;
        };
        const float end = amount * 2 * kPi;
        std::vector<float> angles = {0};
        const float corner = std::atan2(hw, hh);
        for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
            if (a < end) angles.push_back(a);
        angles.push_back(end);
        auto uvOf = [&](Vec2 p) { return Vec2((p.x - r.x) / r.width, (p.y - r.y) / r.height); };
        for (size_t i = 0; i + 1 < angles.size(); ++i) {
            const Vec2 a = edgePoint(angles[i]), b = edgePoint(angles[i + 1]);
            vertex({centre, 0}, uvOf(centre), c);
            vertex({a, 0}, uvOf(a), c);
            vertex({b, 0}, uvOf(b), c);
        }
    }

    // ---- the frame --------------------------------------------------------------------------------

    void render(Engine& engine);
    void prewarm(Engine& engine);
    void addMesh(Engine& engine, GameObject& o, MeshRenderer& r);
    void ensureSceneTarget(int w, int h);
    // `warm`: everything drawn, none left out by the view, with the program for that many
    // lamps (0 to kLampsPerObject); -1 for a frame of play.
    void drawCamera(Engine& engine, const Camera& cam, const Light* sun, GLuint target, int w, int h, int warm = -1);
    // What one camera's view needs to tell the parts it draws from those it leaves out.
    struct View {
        Vec3 camPos, forward;
        float pixelsPerMetre; // across, for something a metre away
        float fogEnd;         // infinite without fog
        float texelsPerMetre; // of the shadow map
    };
    // This view's instances: with `forShadows` the shadow map's batches, else the view's; returns
    // where the view's blended batches begin.
    // `warmLamps`: while warming, every part is drawn with the program for that many lamps.
    size_t batchInstances(bool forShadows, const View& view, const Frustum& seen, const Frustum& lit, bool shadows, bool warming, int warmLamps,
                          const std::vector<const Light*>& shown, const Vec3* lampAt);
    // The square of the world a camera's shadow map covers, as the sun sees it.
    Mat4 shadowViewProj(const Camera& cam, const Light& sun, int mapSize) const;
    // The depth, in metres along the sun's rays, that the shadow map's box holds.
    float shadowDepthRange() const { return 2 * (std::max(1.0f, settings.shadowDistance) / 2 + 50); }
    // What each camera of this frame sees and what casts into its shadow map: a part neither
    // takes is left out of the walk before it is placed, so that the thousands of parts of a
    // town's cars behind the camera or past the fog cost next to nothing. Empty: none left out.
    struct Sight {
        const Camera* camera;
        Frustum seen, lit;
        View view;
        bool shadows;
    };
    std::vector<Sight> sights;
    void lookFrom(Engine& engine, const Light* sun);
    // Whether some camera would draw a part with this bounding sphere, or its shadow, as
    // batchInstances tells them.
    bool wanted(const Vec3& centre, float radius, bool castsShadow) const;

    void collect(Engine& engine, const Light*& sun);
    void prepare(Engine& engine);
    void readyFonts(Engine& engine);
    void drawSky(const Camera& cam, const Mat4& viewProj, const Light* sun);
    struct Painter;
    // Keeps the shapes of the screen layers of one stage, after those kept since beginHud().
    int drawLayers(Engine& engine, ScreenLayers::Stage stage, int w, int h);
    void beginHud();
    // The kept shapes (those that meet `clip`, when given) drawn into the bound framebuffer.
    void drawHud(const Mat4& screen, const Box* clip);
    void ensureHudTarget(int w, int h);
    // Where the kept shapes differ from those the HUD picture holds, into hudDirty: nothing,
    // a few boxes, or the whole screen.
    void findHudChanges(int w, int h);
    // The view stretched over the window with the HUD picture over it; `warm`: half of it
    // each way, to build both programs.
    void compose(const Mat4& screen, int w, int h, bool warm = false);
    // The pass over the window in two lots of spans: cells of the screen no shape of the HUD
    // touches get the plain stretch, the others the HUD laid over it; from shownRuns.
    static constexpr int kCoverCell = 16;
    void buildCover(int w, int h, bool warm);
    std::vector<std::uint8_t> cover;
    std::vector<SpriteVertex> coverVerts;
    GLsizei plainCount = 0;
    int coverW = 0, coverH = 0;
    bool coverStale = true;
    // The frame's kept shapes onto the window: through the HUD picture where the view is drawn
    // off screen.
    void present(int w, int h);
    bool composing = false; // this frame's view is drawn off screen, to be stretched
    // A window made without a depth buffer (as for a software renderer) has every view drawn off
    // screen, at full scale too.
    bool windowDepth = true;
    bool offscreen(float scale) const { return scale < 0.999f || !windowDepth; }
    void drawText(const Rect& box, const std::string& s, int px, int column, int row, Color color);
    void drawOverlay(int w, int h);
};

void GlRenderer::Impl::prewarm(Engine& engine) {
    // Every mesh and texture of a new scene goes up while its first screen (the briefing) shows,
    // inactive objects' too, so that nothing is made when they appear during play.
    if (engine.sceneIndex() == warmedScene) return;
    warmedScene = engine.sceneIndex();
    looks.clear(); // the materials of the last scene may be gone, and their addresses reused
    engine.forEachObject(
        [&](GameObject& o) {
            for (auto& c : o.components())
                if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
                    mesh(engine, *r);
                    for (const MaterialRef& m : r->materials)
                        if (m) materialTexture(engine, *m, o);
                }
        },
        true);
    builtin(engine, "particle");
}

void GlRenderer::Impl::lookFrom(Engine& engine, const Light* sun) {
    sights.clear();
    // The sizes drawCamera is handed: the 3D view's, at the render scale.
    const int w = std::max(1, engine.screenWidth()), h = std::max(1, engine.screenHeight());
    const float scale = std::clamp(settings.renderScale, 0.25f, 1.0f);
    const int sw = scale < 0.999f ? std::max(1, int(std::lround(float(w) * scale))) : w;
    const int sh = scale < 0.999f ? std::max(1, int(std::lround(float(h) * scale))) : h;
    const bool shadows = sun && sun->shadows && settings.shadows;
    const int mapSize = std::clamp(settings.shadowMapSize, 256, 8192);
    for (const Camera* cam : cameras) {
        const Mat4 viewProj = cam->projectionMatrix(float(sw) / float(sh)) * cam->viewMatrix();
        const float tanHalf = std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.0f, 179.0f)) / 2);
        const View view{cam->object().position(), forwardOf(cam->object().rotation()), float(sh) / (2 * tanHalf),
                        settings.fog ? settings.fogEnd : INFINITY, float(mapSize) / std::max(1.0f, settings.shadowDistance)};
        sights.push_back({cam, Frustum(viewProj), Frustum(shadows ? shadowViewProj(*cam, *sun, mapSize) : Mat4(1.0f)), view, shadows});
    }
}

bool GlRenderer::Impl::wanted(const Vec3& centre, float radius, bool castsShadow) const {
    // A hair wider than the sphere batchInstances tests: this one may be worked out by another
    // road, and a part it drops is lost for the frame.
    const float r = radius * 1.001f + 1e-3f;
    const float minCaster = std::isfinite(settings.minCasterRadius) ? settings.minCasterRadius : 0.0f;
    for (const Sight& s : sights) {
        const float depth = glm::dot(centre - s.view.camPos, s.view.forward);
        if (depth - r < s.view.fogEnd && s.seen.sees(centre, r) && (depth <= r || 2 * r * s.view.pixelsPerMetre / depth >= kLeastPixels))
            return true;
        if (s.shadows && castsShadow && r >= minCaster && 2 * r * s.view.texelsPerMetre >= kLeastPixels && s.lit.sees(centre, r))
            return true;
    }
    return sights.empty();
}

void GlRenderer::Impl::addMesh(Engine& engine, GameObject& o, MeshRenderer& r) {
    const MeshGpu* gpu = mesh(engine, r);
    stats.meshes += int(gpu->parts.size());
    MeshRenderer::Placed& p = r.placed;
    const unsigned version = o.placementVersion();
    const GameObject* up = o.parent();
    const bool moved = p.version != version || p.parent != up;
    if (moved && up && up != lastParent) {
        // A car's dozen parts share their parent's placement: it is worked out once a frame, and
        // not at all while they stay where they were.
        lastParent = up;
        lastParentModel = up->localToWorld();
        lastParentScale = std::max({glm::length(Vec3(lastParentModel[0])), glm::length(Vec3(lastParentModel[1])),
                                    glm::length(Vec3(lastParentModel[2]))});
    }
    if (moved && up && !sights.empty()) {
        // Where the part's sphere is, from its parent's placement and its own offset and size
        // (its turn cannot take the sphere further): unseen, it is not placed at all, and is
        // placed afresh once it is seen again.
        const Vec3 size = glm::abs(o.localScale());
        const Vec3 centre(lastParentModel * Vec4(o.localPosition(), 1));
        if (!wanted(centre, gpu->radius * lastParentScale * std::max({size.x, size.y, size.z}), r.castShadows)) return;
    }
    if (moved) {
        p.version = version;
        p.parent = up;
        if (up) {
            // translate * rotate * scale, as localToWorld has it, without two of its products
            const glm::mat3 turn = glm::mat3_cast(o.localRotation());
            const Vec3 size = o.localScale(), at = o.localPosition();
            const Mat4 local(Vec4(turn[0] * size.x, 0), Vec4(turn[1] * size.y, 0), Vec4(turn[2] * size.z, 0), Vec4(at, 1));
            p.model = lastParentModel * local;
        } else {
            p.model = o.localToWorld();
        }
        p.axes = Vec3(glm::length(Vec3(p.model[0])), glm::length(Vec3(p.model[1])), glm::length(Vec3(p.model[2])));
        p.scale = std::max({p.axes.x, p.axes.y, p.axes.z});
        p.mirrored = glm::determinant(glm::mat3(p.model)) < 0;
        p.normalDue = true; // worked out when it is next drawn: most parts of a big scene are not
    }
    const Vec3 centre(p.model[3]);
    const float radius = gpu->radius * p.scale;
    if (!wanted(centre, radius, r.castShadows)) return;
    // A box of sides a, b and c covers at most the length of (ab, bc, ca) seen from any side: a
    // thin part, a lamp's glass or a grille, covers far less than its sphere.
    const Vec3 side = 2.0f * gpu->half * p.axes;
    const float covers = std::sqrt(glm::length(Vec3(side.x * side.y, side.y * side.z, side.z * side.x)));
    for (size_t k = 0; k < gpu->parts.size(); ++k) {
        // A part past the end of the list takes the last material.
        const Material* m = r.materials.empty() ? nullptr : r.materials[std::min(k, r.materials.size() - 1)].get();
        const TextureGpu* tex = m ? materialTexture(engine, *m, o) : nullptr;
        (m && m->color.a < 0.999f ? blended : opaque).push_back({gpu, int(k), &p, centre, radius, covers, m, tex, r.castShadows});
    }
}

void GlRenderer::Impl::ensureSceneTarget(int w, int h) {
    if (sceneFbo && sceneW == w && sceneH == h) return;
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneW = w;
    sceneH = h;
}

void GlRenderer::Impl::collect(Engine& engine, const Light*& sun) {
    // The live drawables, each type in its own list, kept by the components themselves.
    const RenderLists& live = RenderLists::of(engine);
    opaque.clear();
    blended.clear();
    sprites.clear();
    lamps.clear();
    lastParent = nullptr;
    cameras.assign(live.cameras().begin(), live.cameras().end());
    for (const Light* l : live.lights()) {
        if (l->lightType == Light::Type::Directional) {
            if (!sun) sun = l;
        } else if (l->range > 0 && l->intensity > 0 && std::isfinite(l->range) && std::isfinite(l->intensity)) {
            lamps.push_back(l);
        }
    }
    lookFrom(engine, sun);
    // A town's thousands of parts lie all over the heap, and most are only looked at to be left
    // out: the memory of the next ones is asked for while this one is dealt with.
    const std::vector<MeshRenderer*>& drawn = live.meshes();
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (i + 8 < drawn.size()) {
            const MeshRenderer& next = *drawn[i + 8];
            __builtin_prefetch(&next); // where its object is
            __builtin_prefetch(&next.mesh);
            __builtin_prefetch(&next.materials);
            __builtin_prefetch(&next.placed.version);
            __builtin_prefetch(&next.placed.meshSlot);
        }
        if (i + 4 < drawn.size()) __builtin_prefetch(&drawn[i + 4]->object());
        addMesh(engine, drawn[i]->object(), *drawn[i]);
    }
    for (SpriteRenderer* s : live.sprites())
        if (s->sprite) sprites.push_back({s, s->object().localToWorld()});
}

void GlRenderer::Impl::render(Engine& engine) {
    ++frame;
    stats = {};
    const int w = std::max(1, engine.screenWidth()), h = std::max(1, engine.screenHeight());
    prewarm(engine);

    const Light* sun = nullptr;
    collect(engine, sun);
    stats.sprites = static_cast<int>(sprites.size());

    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Puffs past the fog would cost their quads and show as nothing.
    if (!cameras.empty()) {
        float pixelsPerMetre = 0;
        for (const Sight& s : sights)
            if (s.camera == cameras.front()) pixelsPerMetre = s.view.pixelsPerMetre;
        particles.setViewer(cameras.front()->object().position(), kParticleReach, pixelsPerMetre);
    }
    // Stepped by the first camera while the software renderer's threads draw its shadow map.
    particlesDue = true;
    stats.cameras = static_cast<int>(cameras.size());

    const float scale = std::clamp(settings.renderScale, 0.25f, 1.0f);
    const bool scaled = offscreen(scale);
    const int sw = scaled ? std::max(1, int(std::lround(float(w) * scale))) : w;
    const int sh = scaled ? std::max(1, int(std::lround(float(h) * scale))) : h;
    if (scaled) ensureSceneTarget(sw, sh);
    const GLuint target = scaled ? sceneFbo : 0;

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, sw, sh);
    glDepthMask(GL_TRUE);
    if (cameras.empty()) {
        glClearColor(0.08f, 0.08f, 0.10f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const Camera* cam : cameras) drawCamera(engine, *cam, sun, target, sw, sh);
    stepParticles(engine);
    // A view drawn off screen is stretched over the window at the frame's end, with the screen
    // layers in the same pass (a scaled blit is refused where the window's buffer is
    // multisampled). Those over the scene are read now, as they stand after the cameras.
    composing = scaled;
    beginHud();
    stats.uiElements = drawLayers(engine, ScreenLayers::Stage::OverScene, w, h);
}

// A level's labels are mostly hidden while it readies (its HUD behind the briefing) and their
// texts set when it starts: their sizes are known now, and a size's first text costs a
// millisecond or more in fonts and glyphs, which the first frames of play would pay.
void GlRenderer::Impl::readyFonts(Engine& engine) {
    const ScreenLayers* layers = engine.service<ScreenLayers>();
    if (!layers) return;
    const int w = std::max(1, engine.screenWidth()), h = std::max(1, engine.screenHeight());
    std::vector<int> sizes;
    for (auto stage : {ScreenLayers::Stage::OverScene, ScreenLayers::Stage::OverFrame})
        for (ScreenLayer* layer : layers->at(stage)) layer->textSizes(engine, w, h, sizes);
    for (int px : sizes) text.ready(px);
}

void GlRenderer::Impl::prepare(Engine& engine) {
    if (!texturesUp) {
        // Every picture the game has, the UI's icons and panels too: some take a while to make,
        // and the first level's HUD would otherwise make them in its first frames.
        texturesUp = true;
        std::vector<TextureRef> all;
        for (const auto& [name, t] : engine.resources().textures()) all.push_back(t);
        for (const auto& [name, t] : builtins.textures())
            if (!engine.resources().texture(name)) all.push_back(t);
        makeTextures(engine, all);
    }
    prewarm(engine);
    readyFonts(engine);
    const float scale = std::clamp(settings.renderScale, 0.25f, 1.0f);
    if (!offscreen(scale)) return; // drawn straight into the window, which must keep its picture
    const Stats kept = stats;
    const int w = std::max(1, engine.screenWidth()), h = std::max(1, engine.screenHeight());
    const int sw = std::max(1, int(std::lround(float(w) * scale))), sh = std::max(1, int(std::lround(float(h) * scale)));
    ensureSceneTarget(sw, sh);
    const Light* sun = nullptr;
    collect(engine, sun);
    // The inactive ones too: a level's parts are often switched on in its first frame.
    opaque.clear();
    blended.clear();
    lastParent = nullptr;
    sights.clear(); // every look is built, whatever the cameras see now
    engine.forEachObject(
        [&](GameObject& o) {
            for (auto& c : o.components())
                if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) addMesh(engine, o, *r);
        },
        true);
    // Small: what is built depends on the looks, not on how many pixels they cover.
    for (int warm = 0; warm <= kLampsPerObject; ++warm)
        for (const Camera* cam : cameras) drawCamera(engine, *cam, sun, sceneFbo, std::max(1, sw / 8), std::max(1, sh / 8), warm);
    // Then the screen's panels, laid out for the window and shrunk into the corner of the HUD
    // picture, and that picture laid with the view over the window's corner. The software
    // renderer builds a program for each way they are drawn (blended or not, each sampler,
    // pictures of a side of 2^n or not, with mip levels or not) and for the pixels they go to,
    // so they are drawn where they will be: the panels in the HUD picture, which the next
    // frame draws again whole, and the pass over the window, whose whole picture it covers.
    ensureHudTarget(w, h);
    beginHud();
    drawLayers(engine, ScreenLayers::Stage::OverScene, w, h);
    drawLayers(engine, ScreenLayers::Stage::OverFrame, w, h);
    // And each kind of picture a panel may show later, as the level changes what it shows:
    // both kinds of HUD picture by each HUD sampler, and a text (all are drawn alike).
    recording = true;
    batch.clear();
    batchTexture = 0;
    for (GLuint sampler : {samplerClamp, samplerHud})
        for (const char* name : {"button", "iconPause"})
            if (const TextureGpu* t = builtin(engine, name)) {
                use(t->id, sampler);
                rect({0, 0, 8, 8}, {0, 0}, {1, 1}, {1, 1, 1, 0});
            }
    if (const TextGpu* g = textTexture("0", 16, 0, TextRenderer::Align::Left)) {
        use(g->id, samplerText);
        rect({0, 0, 8, 8}, {0, 0}, g->uvMax, {1, 1, 1, 0});
    }
    flush();
    recording = false;
    const Mat4 screen = glm::ortho(0.0f, float(w), float(h), 0.0f, -1.0f, 1.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, hudFbo);
    glViewport(0, 0, std::max(1, w / 8), std::max(1, h / 8));
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    drawHud(screen, nullptr);
    // Once more as when only what changed is drawn again: a clear of part of the picture may be
    // drawn as a shape of its own.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 4, 4);
    glClear(GL_COLOR_BUFFER_BIT);
    drawHud(screen, nullptr);
    glDisable(GL_SCISSOR_TEST);
    hudKept = false;
    const int cw = std::max(1, w / 8), ch = std::max(1, h / 8);
    compose(glm::ortho(0.0f, float(cw), float(ch), 0.0f, -1.0f, 1.0f), cw, ch, true);
    beginHud();
    recorded = false;
    glBindVertexArray(0);
    glUseProgram(0);
    glFinish(); // the work is done here, not in the first frame of play
    stats = kept;
}

void GlRenderer::Impl::drawSky(const Camera& cam, const Mat4& viewProj, const Light* sun) {
    const Color bg = cam.backgroundColor;
    const Vec3 zenith(bg.r, bg.g, bg.b);
    const Vec3 horizon = skyHorizon(bg, daylightOf(sun));
    Vec3 sunDir(0, 1, 0), sunColor(0.0f);
    if (sun) {
        sunDir = -glm::normalize(forwardOf(sun->object().rotation()));
        const float k = std::isfinite(sun->intensity) ? std::clamp(sun->intensity, 0.0f, 2.0f) : 1.0f;
        sunColor = Vec3(sun->color.r, sun->color.g * 0.95f, sun->color.b * 0.85f) * k;
    }
    glUseProgram(programs.sky);
    const Mat4 inverse = glm::inverse(viewProj);
    glUniformMatrix4fv(su.inverseViewProj, 1, GL_FALSE, glm::value_ptr(inverse));
    const Vec3 camPos = cam.object().position();
    glUniform3fv(su.cameraPos, 1, glm::value_ptr(camPos));
    glUniform3fv(su.zenith, 1, glm::value_ptr(zenith));
    glUniform3fv(su.horizon, 1, glm::value_ptr(horizon));
    glUniform3fv(su.sunDir, 1, glm::value_ptr(sunDir));
    glUniform3fv(su.sunColor, 1, glm::value_ptr(sunColor));
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// The mesh a part is drawn with at that size (pixels or shadow map texels across its bounding
// sphere, and the square root of the most it covers): its coarse form when small, none when
// under a pixel across or covering fewer than a square of two.
static const MeshGpu* meshAtSize(const MeshGpu* mesh, float across, float covered) {
    if (across < kLeastPixels || covered < kLeastPixels) return nullptr;
    if (across < kCoarsestPixels && mesh->coarsest) return mesh->coarsest;
    return across < kCoarsePixels && mesh->coarse ? mesh->coarse : mesh;
}

size_t GlRenderer::Impl::batchInstances(bool forShadows, const View& v, const Frustum& seen, const Frustum& lit, bool shadows, bool warming,
                                        int warmLamps, const std::vector<const Light*>& shown, const Vec3* lampAt) {
    // The instances of this frame: for the shadow map, those that cast into it; for the view,
    // the opaque ones it sees, grouped by mesh and look, nearest first in each group so that
    // the depth test spares what they hide; then the blended ones, grouped the same way and
    // farthest first in each group. Past the fog's end a part is the fog's colour all over, as
    // the far ground and the haze behind it are: it is left out. Small parts take their mesh's
    // coarse form, and those under a pixel are left out. The shadow map's come first, on their
    // own (`forShadows`), so that the view's are worked out while the map is being drawn.
    if (forShadows) {
        casters.clear();
    } else {
        order.clear();
        blendedOrder.clear();
    }
    const float minCaster = std::isfinite(settings.minCasterRadius) ? settings.minCasterRadius : 0.0f;
    auto picked = [](const MeshDraw& d, const MeshGpu* m, int lampCount, float depth, bool shadowed = false) {
        return Pick{m, d.texture, d.part, d.placed->mirrored, lampCount, shadowed, depth, &d};
    };
    // Which lamps reach a part the view draws: each one costs every pixel of it, so a spot's
    // cone is looked at too, not only its range.
    LampReach lampReach[kMaxLamps];
    for (size_t i = 0; i < shown.size() && i < size_t(kMaxLamps); ++i) lampReach[i] = LampReach(*shown[i], lampAt[i]);
    auto light = [&](MeshDraw& d) {
        int n = 0;
        for (size_t i = 0; i < shown.size() && i < size_t(kMaxLamps) && n < kLampsPerObject; ++i)
            if (lampReach[i].reaches(d.centre, d.radius, d.placed->model, d.mesh->half)) d.lights[n++] = float(i);
        if (warming) // every look is built; the lamps it reads are the first ones
            for (n = 0; n < warmLamps; ++n) d.lights[n] = 0;
        for (int k = n; k < kLampsPerObject; ++k) d.lights[k] = -1;
        d.lamps = n;
    };
    // A caster whose shadow, down the sun's rays to the map's far side, falls nowhere in the view
    // would be drawn into the map for nothing. The sun's box is square on to its rays, so its far
    // plane faces back along them; the sphere is widened by two texels, which the lookup's
    // filter may read beside a shadow's edge.
    const Vec4 sunFar = lit.planes[5];
    const float texelMargin = 2 / std::max(v.texelsPerMetre, 1e-6f);
    auto shadowSeen = [&](const MeshDraw& d) {
        const float r = d.radius + texelMargin;
        const float reach = std::max(0.0f, glm::dot(Vec3(sunFar), d.centre) + sunFar.w) + r;
        return seen.seesSwept(d.centre, r, -Vec3(sunFar), reach);
    };
    // Wholly outside the shadow map's box a part is lit all over (the lookup reads the map's
    // border there), as the program without shadows draws it, for less: most of a town's parts
    // lie beyond the shadowed square. The sphere is widened by the texels the lookup's filter
    // reads and the depth its bias shifts.
    const float receiverMargin = texelMargin + kShadowBias * shadowDepthRange();
    auto pick = [&](MeshDraw& d, bool blend) {
        const float depth = glm::dot(d.centre - v.camPos, v.forward);
        if (forShadows) {
            if (shadows && d.castShadows && d.radius >= minCaster && (warming || (lit.sees(d.centre, d.radius) && shadowSeen(d))))
                if (const MeshGpu* m = warming ? d.mesh : meshAtSize(d.mesh, 2 * d.radius * v.texelsPerMetre, d.cover * v.texelsPerMetre))
                    casters.push_back(picked(d, m, 0, 0));
        } else if (warming) { // both programs, with shadows and without, are built
            light(d);
            const float key = blend ? -glm::length(d.centre - v.camPos) : depth;
            (blend ? blendedOrder : order).push_back(picked(d, d.mesh, d.lamps, key));
            if (shadows) (blend ? blendedOrder : order).push_back(picked(d, d.mesh, d.lamps, key, true));
        } else if (depth - d.radius < v.fogEnd && seen.sees(d.centre, d.radius)) {
            // Inside its sphere the part may fill the view.
            const float across = depth > d.radius ? 2 * d.radius * v.pixelsPerMetre / depth : INFINITY;
            const float covered = depth > d.radius ? d.cover * v.pixelsPerMetre / depth : INFINITY;
            if (const MeshGpu* m = meshAtSize(d.mesh, across, covered)) {
                light(d);
                const bool shadowed = shadows && lit.sees(d.centre, d.radius + receiverMargin);
                (blend ? blendedOrder : order).push_back(picked(d, m, d.lamps, blend ? -glm::length(d.centre - v.camPos) : depth, shadowed));
            }
        }
    };
    for (MeshDraw& d : opaque) pick(d, false);
    for (MeshDraw& d : blended) pick(d, true);
    auto grouped = [](const Pick& a, const Pick& b) {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.part != b.part) return a.part < b.part;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
        if (a.lamps != b.lamps) return a.lamps < b.lamps;
        if (a.shadowed != b.shadowed) return a.shadowed < b.shadowed;
        return a.depth < b.depth;
    };
    instances.clear();
    if (forShadows) {
        std::sort(casters.begin(), casters.end(), grouped);
        shadowBatches.clear();
    } else {
        std::sort(order.begin(), order.end(), grouped);
        std::sort(blendedOrder.begin(), blendedOrder.end(), grouped);
        batches.clear();
    }
    auto add = [&](std::vector<Batch>& into, const Pick& p, bool forView) {
        const MeshDraw& d = *p.draw;
        const Batch* last = into.empty() ? nullptr : &into.back();
        const int lampCount = forView ? p.lamps : 0;
        if (!last || last->mesh != p.mesh || last->part != p.part || last->texture != p.texture || last->mirrored != p.mirrored ||
            last->lamps != lampCount || last->shadowed != p.shadowed)
            into.push_back({p.mesh, p.part, p.texture, p.mirrored, lampCount, p.shadowed, instances.size(), 0, p.depth + d.radius});
        else if (warming)
            return; // one of each look is enough to build its program
        ++into.back().count;
        Instance in;
        std::copy_n(glm::value_ptr(d.placed->model), 16, in.model);
        const Material* m = d.material;
        const Color c = m ? m->color : Color{};
        const float color[4] = {c.r, c.g, c.b, c.a};
        std::copy_n(color, 4, in.color);
        const bool glows = m && m->isKeywordEnabled("_EMISSION");
        const float emission[4] = {glows ? m->emissionColor.r : 0, glows ? m->emissionColor.g : 0, glows ? m->emissionColor.b : 0, 0};
        std::copy_n(emission, 4, in.emission);
        if (forView && d.placed->normalDue) { // the shadow map's instances need no normals
            MeshRenderer::Placed& placed = *d.placed;
            const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(placed.model)));
            for (int k = 0; k < 3; ++k) {
                placed.normal[k * 4 + 0] = n[k].x;
                placed.normal[k * 4 + 1] = n[k].y;
                placed.normal[k * 4 + 2] = n[k].z;
                placed.normal[k * 4 + 3] = 0;
            }
            placed.normalDue = false;
        }
        std::copy_n(d.placed->normal, 12, in.normal);
        for (int k = 0; k < kLampsPerObject; ++k) in.lights[k] = k < lampCount ? d.lights[k] : -1.0f;
        instances.push_back(in);
    };
    if (forShadows) {
        for (const Pick& p : casters) add(shadowBatches, p, false);
        return 0;
    }
    for (const Pick& p : order) add(batches, p, true);
    // Near, small things first and the ground and long roads last, so that the depth test
    // spares most of what they would shade under the cars and buildings: a software renderer
    // pays for every pixel it shades.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.reach < b.reach; });
    const size_t firstBlended = batches.size();
    for (const Pick& p : blendedOrder) add(batches, p, true);
    stats.instances += int(instances.size());
    return firstBlended;
}

Mat4 GlRenderer::Impl::shadowViewProj(const Camera& cam, const Light& sun, int mapSize) const {
    // A square around the part of the view nearest the camera.
    const Vec3 camPos = cam.object().position(), camForward = forwardOf(cam.object().rotation());
    const float half = std::max(1.0f, settings.shadowDistance) / 2;
    const Vec3 centre = camPos + camForward * half * 0.8f;
    const Mat4 toLight = glm::transpose(glm::mat4_cast(sun.object().rotation()));
    Vec3 c = Vec3(toLight * Vec4(centre, 1));
    const float texel = 2 * half / float(mapSize);
    c.x = std::floor(c.x / texel) * texel; // whole texels, so that shadows do not crawl as the camera moves
    c.y = std::floor(c.y / texel) * texel;
    const float back = half + 80;
    const Mat4 lightView = glm::translate(Mat4(1.0f), -Vec3(c.x, c.y, c.z - back)) * toLight;
    return glm::orthoLH_NO(-half, half, -half, half, 0.0f, shadowDepthRange()) * lightView;
}

void GlRenderer::Impl::drawCamera(Engine& engine, const Camera& cam, const Light* sun, GLuint target, int w, int h, int warm) {
    const Mat4 view = cam.viewMatrix();
    const Mat4 proj = cam.projectionMatrix(float(w) / float(h));
    const Mat4 viewProj = proj * view;
    const Vec3 camPos = cam.object().position();
    const Quat camRot = cam.object().rotation();
    const Vec3 camForward = forwardOf(camRot);
    const bool sky = cam.clearFlags == Camera::ClearFlags::Sky;

    // The shadow map's square first: what is drawn into it is culled by it.
    Mat4 lightViewProj(1.0f);
    Vec3 lightDir(0, -1, 0);
    Vec3 lightColor(0.0f);
    const bool shadows = sun && sun->shadows && settings.shadows;
    if (sun) {
        lightDir = glm::normalize(forwardOf(sun->object().rotation()));
        const float k = std::isfinite(sun->intensity) ? std::max(0.0f, sun->intensity) : 1.0f;
        lightColor = Vec3(sun->color.r, sun->color.g, sun->color.b) * k;
    }
    if (shadows) {
        ensureShadowMap();
        lightViewProj = shadowViewProj(cam, *sun, shadowSize);
    }

    // The lamps this view can see the light of, nearest first.
    const Frustum seen(viewProj), lit(lightViewProj);
    shownLamps.clear();
    for (const Light* l : lamps)
        if (seen.sees(l->object().position(), l->range)) shownLamps.push_back(l);
    std::sort(shownLamps.begin(), shownLamps.end(), [&](const Light* a, const Light* b) {
        return glm::length(a->object().position() - camPos) < glm::length(b->object().position() - camPos);
    });
    if (shownLamps.size() > size_t(kMaxLamps)) shownLamps.resize(kMaxLamps);
    float lampPosData[kMaxLamps * 4] = {}, lampColorData[kMaxLamps * 4] = {}, lampDirData[kMaxLamps * 4] = {};
    Vec3 lampAt[kMaxLamps];
    for (size_t i = 0; i < shownLamps.size(); ++i) {
        const Light& l = *shownLamps[i];
        lampAt[i] = l.object().position();
        const Vec3 dir = glm::normalize(forwardOf(l.object().rotation()));
        const float half = glm::radians(std::clamp(l.spotAngle, 1.0f, 179.0f)) / 2;
        const bool spot = l.lightType == Light::Type::Spot;
        const float v4[3][4] = {{lampAt[i].x, lampAt[i].y, lampAt[i].z, l.range},
                                {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, spot ? std::cos(half) : -2.0f},
                                {dir.x, dir.y, dir.z, spot ? std::cos(half * 0.75f) : 1.0f}};
        std::copy_n(v4[0], 4, lampPosData + i * 4);
        std::copy_n(v4[1], 4, lampColorData + i * 4);
        std::copy_n(v4[2], 4, lampDirData + i * 4);
    }

    const float tanHalf = std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)) / 2);
    const bool warming = warm >= 0;
    const View sight{camPos, camForward, float(h) / (2 * tanHalf), settings.fog ? settings.fogEnd : INFINITY,
                     float(shadowSize) / std::max(1.0f, settings.shadowDistance)};
    auto upload = [&](GLuint vbo) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);
    };
    auto drawBatch = [&](const Batch& b, GLuint vbo) {
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(b.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const auto at = [&](size_t offset) { return reinterpret_cast<void*>(b.first * sizeof(Instance) + offset); };
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, model) + c * 4 * sizeof(float)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, color)));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, emission)));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(9 + c, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, normal) + c * 4 * sizeof(float)));
        glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, lights)));
        const auto& part = b.mesh->parts[size_t(b.part)];
        glDrawArraysInstanced(GL_TRIANGLES, part.first, part.second, static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
    };
    if (shadows) {
        // In a buffer of their own, which the map's draws still read while the view's instances go up.
        batchInstances(true, sight, seen, lit, shadows, warming, std::max(warm, 0), shownLamps, lampAt);
        upload(casterVbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        // The faces turned away from the sun cast: less acne on lit faces, and ground planes,
        // which have no back, cost nothing here.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 2.0f);
        glUseProgram(programs.depth);
        glUniformMatrix4fv(depthLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        for (const Batch& b : shadowBatches) drawBatch(b, casterVbo);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glCullFace(GL_BACK);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, w, h);
    }
    // The view's first draw reads the shadow map, and a software renderer waits there until its
    // threads have drawn it: the particles are stepped in the meantime.
    if (!warming) stepParticles(engine);
    const size_t firstBlended = batchInstances(false, sight, seen, lit, shadows, warming, std::max(warm, 0), shownLamps, lampAt);
    upload(instanceVbo);

    // Made in the first frame, the shadow map leaves its own target bound.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    const Color bg = cam.backgroundColor;
    const float daylight = daylightOf(sun);
    const Vec3 fogColor = sky ? skyHorizon(bg, daylight) : Vec3(bg.r, bg.g, bg.b);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    // Every variant this view may use gets the view's values; a batch then picks its own.
    for (int v = 0; v < kMeshVariants; ++v) {
        if ((v & kMeshShadows) && !shadows) continue;
        const MeshUniforms& mu = meshU[v];
        glUseProgram(programs.mesh[v]);
        glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(mu.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glUniform3fv(mu.lightDir, 1, glm::value_ptr(lightDir));
        glUniform3fv(mu.lightColor, 1, glm::value_ptr(lightColor));
        glUniform3f(mu.ambientSky, settings.ambientSky.r * daylight, settings.ambientSky.g * daylight, settings.ambientSky.b * daylight);
        glUniform3f(mu.ambientGround, settings.ambientGround.r * daylight, settings.ambientGround.g * daylight,
                    settings.ambientGround.b * daylight);
        const float fogPerMetre = settings.fog ? 1 / std::max(settings.fogEnd - settings.fogStart, 0.001f) : 0.0f;
        glUniform2f(mu.fog, fogPerMetre, -settings.fogStart * fogPerMetre);
        glUniform3fv(mu.fogColor, 1, glm::value_ptr(fogColor));
        if (v / kMeshLampStep > 0) {
            glUniform4fv(mu.lampPos, kMaxLamps, lampPosData);
            glUniform4fv(mu.lampColor, kMaxLamps, lampColorData);
            glUniform4fv(mu.lampDir, kMaxLamps, lampDirData);
        }
        glUniform3fv(mu.cameraPos, 1, glm::value_ptr(camPos));
        glUniform3fv(mu.cameraForward, 1, glm::value_ptr(camForward));
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowDepth);
    glBindSampler(1, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, samplerRepeat);

    const TextureGpu* bound = nullptr;
    int current = -1; // the variant in use
    for (size_t i = 0; i < batches.size(); ++i) {
        const Batch& b = batches[i];
        if (i == firstBlended) {
            if (sky) {
                drawSky(cam, viewProj, sun);
                current = -1;
                glActiveTexture(GL_TEXTURE0);
            }
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        const int variant = meshVariant(b.shadowed, b.texture != nullptr, b.lamps);
        if (variant != current) {
            glUseProgram(programs.mesh[variant]);
            current = variant;
            bound = nullptr;
        }
        if (b.texture && b.texture != bound) {
            glUniform2f(meshU[variant].tiles, b.texture->tiles.x, b.texture->tiles.y);
            glUniform1f(meshU[variant].worldTile, b.texture->world);
            glBindTexture(GL_TEXTURE_2D, b.texture->id);
            bound = b.texture;
        }
        drawBatch(b, instanceVbo);
    }
    if (sky && firstBlended == batches.size()) drawSky(cam, viewProj, sun);

    // Sprites and particles: blended, tested against the scene's depth, not written into it.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    beginBatch(viewProj);
    for (const SpriteDraw& s : sprites) {
        const TextureGpu* t = texture(engine, s.sprite->sprite);
        if (!t) continue;
        const float ppu = s.sprite->pixelsPerUnit > 0 ? s.sprite->pixelsPerUnit : 100;
        const float hw = float(t->width) / ppu / 2, hh = float(t->height) / ppu / 2;
        auto at = [&](float x, float y) { return Vec3(s.model * Vec4(x, y, 0, 1)); };
        const Vec3 p[4] = {at(-hw, hh), at(hw, hh), at(hw, -hh), at(-hw, -hh)};
        Vec2 uv0(0, 0), uv1(1, 1);
        if (s.sprite->flipX) std::swap(uv0.x, uv1.x);
        if (s.sprite->flipY) std::swap(uv0.y, uv1.y);
        use(t->id, samplerClamp);
        quad(p, uv0, uv1, s.sprite->color);
    }
    if (particles.count() > 0) {
        const TextureGpu* soft = builtin(engine, "particle");
        use(soft->id, samplerClamp);
        const Vec3 right = rightOf(camRot), up = upOf(camRot);
        const auto& all = particles.particles();
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (i == particles.additiveBegin()) { // flames and sparks add their light
                flush();
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                use(soft->id, samplerClamp);
            }
            const ParticleField::Particle& p = all[i];
            // Puffs live all round the camera: those out of the view cost their corners for nothing.
            if (!seen.sees(p.position, p.size * 0.75f)) continue;
            const Vec3 r = right * (p.size / 2), u = up * (p.size / 2);
            const Vec3 q[4] = {p.position - r + u, p.position + r + u, p.position + r - u, p.position - r - u};
            quad(q, {0, 0}, {1, 1}, p.color);
        }
    }
    flush();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::Impl::drawText(const Rect& r, const std::string& s, int px, int col, int row, Color color) {
    if (s.empty()) return;
    const auto align = col == 0 ? TextRenderer::Align::Left : col == 1 ? TextRenderer::Align::Center : TextRenderer::Align::Right;
    const int wrap = std::max(0, static_cast<int>(std::floor(r.width)));
    const TextGpu* g = textTexture(s, px, wrap, align);
    if (!g) return;
    // A text taller than its box shows its last lines, whole, inside it: a log that has grown
    // keeps its newest lines where it stands, over nothing else.
    float height = float(g->height), top = 0;
    if (height > r.height + 0.5f) {
        const int skip = std::max(1, text.lineHeight(px));
        const int lines = std::max(1, int(std::lround(height / float(skip))));
        const int cut = std::min(lines - 1, int(std::ceil((height - r.height) / float(skip))));
        top = std::min(height, float(cut * skip));
        height -= top;
    }
    float x = r.x, y = r.y;
    if (col == 1) x = r.x + (r.width - float(g->width)) / 2;
    if (col == 2) x = r.xMax() - float(g->width);
    if (row == 1) y = r.y + (r.height - height) / 2;
    if (row == 2) y = r.yMax() - height;
    use(g->id, samplerText);
    rect({std::round(x), std::round(y), float(g->width), height}, {0, top / float(g->height) * g->uvMax.y}, g->uvMax, color);
    ++stats.texts;
}

// The renderer's 2D batch as the screen layers see it.
struct GlRenderer::Impl::Painter final : ScreenPainter {
    GlRenderer::Impl& r;
    Engine& engine;
    int width, height;
    bool begun = false;
    const TextureGpu* current = nullptr;

    // The shapes are kept (the renderer is recording), not drawn.
    Painter(GlRenderer::Impl& impl, Engine& e, int w, int h) : r(impl), engine(e), width(w), height(h) {}
    void begin() {
        if (begun) return;
        begun = true;
        glActiveTexture(GL_TEXTURE0); // where pictures made on first use are bound
        r.batch.clear();
        r.batchTexture = 0;
    }
    void end() {
        if (begun) r.flush();
    }

    int screenWidth() const override { return width; }
    int screenHeight() const override { return height; }

    bool useTexture(const TextureRef& texture) override {
        begin();
        const TextureGpu* t = texture ? r.texture(engine, texture) : nullptr;
        if (!t) return false;
        current = t;
        r.use(t->id, r.samplerHud);
        return true;
    }
    void usePlain() override {
        begin();
        current = nullptr;
        r.use(r.white, r.samplerHud);
    }
    void useBuiltin(const std::string& name) override {
        begin();
        current = r.builtin(engine, name);
        r.use(current ? current->id : r.white, r.samplerHud);
    }
    // The HUD's own sampler may skip mip levels (the low qualities): right for a picture drawn at
    // half its size or larger; one drawn smaller is read from its levels, as it would blink.
    void sampleAt(float w, float h, Vec2 uv0, Vec2 uv1) {
        if (!current || !r.hudSkipsMips) return;
        const float tw = float(current->width) * std::fabs(uv1.x - uv0.x), th = float(current->height) * std::fabs(uv1.y - uv0.y);
        r.use(current->id, std::fabs(w) * 2 < tw || std::fabs(h) * 2 < th ? r.samplerClamp : r.samplerHud);
    }
    void rect(const Rect& box, Vec2 uv0, Vec2 uv1, Color color) override {
        begin();
        sampleAt(box.width, box.height, uv0, uv1);
        r.rect(box, uv0, uv1, color);
    }
    void quad(const Vec3 (&corners)[4], Vec2 uv0, Vec2 uv1, Color color) override {
        begin();
        sampleAt(glm::length(corners[1] - corners[0]), glm::length(corners[3] - corners[0]), uv0, uv1);
        r.quad(corners, uv0, uv1, color);
    }
    void sliced(const Rect& box, Color color, float scale) override {
        begin();
        // Its corners are drawn at half the scale.
        if (current) sampleAt(current->slice > 0 ? std::min(box.width, float(current->width) * scale * 0.5f) : box.width,
                              current->slice > 0 ? std::min(box.height, float(current->height) * scale * 0.5f) : box.height, {0, 0}, {1, 1});
        if (current) r.sliced(box, *current, color, scale);
        else r.rect(box, {0, 0}, {1, 1}, color);
    }
    void radial(const Rect& box, float amount, Color color) override {
        begin();
        sampleAt(box.width, box.height, {0, 0}, {1, 1});
        r.radial(box, amount, color);
    }
    void text(const Rect& box, const std::string& s, int pixels, int column, int row, Color color) override {
        begin();
        r.drawText(box, s, pixels, column, row, color);
    }
};

int GlRenderer::Impl::drawLayers(Engine& engine, ScreenLayers::Stage stage, int w, int h) {
    recording = true;
    Painter painter(*this, engine, w, h);
    int drawn = 0;
    if (const ScreenLayers* layers = engine.service<ScreenLayers>())
        for (ScreenLayer* layer : layers->at(stage)) drawn += layer->drawScreen(engine, painter);
    painter.end();
    recording = false;
    return drawn;
}

void GlRenderer::Impl::beginHud() {
    hudVerts.clear();
    hudRuns.clear();
    recorded = true;
}

void GlRenderer::Impl::drawHud(const Mat4& screen, const Box* clip) {
    if (hudRuns.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(programs.sprite);
    glUniformMatrix4fv(spriteMatrix, 1, GL_FALSE, glm::value_ptr(screen));
    glBindVertexArray(spriteVao);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(hudVerts.size() * sizeof(SpriteVertex)), hudVerts.data(), GL_STREAM_DRAW);
    GLuint tex = 0, sampler = 0;
    for (const HudRun& run : hudRuns) {
        if (clip && !run.box.meets(*clip)) continue;
        if (run.texture != tex) glBindTexture(GL_TEXTURE_2D, tex = run.texture);
        if (run.sampler != sampler) glBindSampler(0, sampler = run.sampler);
        glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
        ++stats.drawCalls;
    }
    batchTexture = 0; // the 2D batch binds its own again
}

void GlRenderer::Impl::ensureHudTarget(int w, int h) {
    if (hudFbo && hudW == w && hudH == h) return;
    if (!hudFbo) {
        glGenFramebuffers(1, &hudFbo);
        glGenTextures(1, &hudColor);
    }
    glBindTexture(GL_TEXTURE_2D, hudColor);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, hudFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, hudColor, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    hudW = w;
    hudH = h;
    hudKept = false;
}

void GlRenderer::Impl::findHudChanges(int w, int h) {
    hudDirty.clear();
    const Box screen{0, 0, w, h};
    auto add = [&](Box b) {
        b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, w), std::min(b.y1, h)};
        if (b.empty()) return;
        // Boxes that meet or nearly do are drawn as one.
        for (size_t i = 0; i < hudDirty.size();) {
            const Box& d = hudDirty[i];
            if (Box{d.x0 - 8, d.y0 - 8, d.x1 + 8, d.y1 + 8}.meets(b)) {
                b = b.joined(d);
                hudDirty.erase(hudDirty.begin() + std::ptrdiff_t(i));
                i = 0;
            } else {
                ++i;
            }
        }
        hudDirty.push_back(b);
    };
    if (!hudKept) {
        hudDirty.push_back(screen);
        return;
    }
    auto same = [&](const HudRun& was, const HudRun& is) {
        return was.texture == is.texture && was.sampler == is.sampler && was.count == is.count &&
               std::memcmp(shownVerts.data() + was.first, hudVerts.data() + is.first, is.count * sizeof(SpriteVertex)) == 0;
    };
    // The runs alike at both ends are drawn as they were, in the same order, so only the pixels
    // of those between can change: a message shown or hidden among them leaves the rest.
    const size_t shown = shownRuns.size(), now = hudRuns.size();
    size_t head = 0, tail = 0;
    while (head < shown && head < now && same(shownRuns[head], hudRuns[head])) ++head;
    while (tail < shown - head && tail < now - head && same(shownRuns[shown - 1 - tail], hudRuns[now - 1 - tail])) ++tail;
    if (shown != now) {
        for (size_t i = head; i < shown - tail; ++i) add(shownRuns[i].box);
        for (size_t i = head; i < now - tail; ++i) add(hudRuns[i].box);
    }
    auto triangleBox = [](const std::vector<SpriteVertex>& v, size_t at) {
        const SpriteVertex &a = v[at], &b = v[at + 1], &c = v[at + 2];
        return pixelsAround(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}));
    };
    for (size_t i = head; shown == now && i < now - tail; ++i) {
        const HudRun &was = shownRuns[i], &is = hudRuns[i];
        if (was.texture != is.texture || was.sampler != is.sampler || was.count != is.count) {
            add(was.box);
            add(is.box);
            continue;
        }
        const SpriteVertex* a = shownVerts.data() + was.first;
        const SpriteVertex* b = hudVerts.data() + is.first;
        if (std::memcmp(a, b, is.count * sizeof(SpriteVertex)) == 0) continue;
        for (std::uint32_t t = 0; t + 3 <= is.count; t += 3)
            if (std::memcmp(a + t, b + t, 3 * sizeof(SpriteVertex)) != 0)
                add(triangleBox(shownVerts, was.first + t).joined(triangleBox(hudVerts, is.first + t)));
    }
    // Many boxes, or most of the screen: drawn again whole.
    long long area = 0;
    for (const Box& d : hudDirty) area += d.area();
    if (hudDirty.size() > 8 || area * 2 > screen.area()) {
        hudDirty.clear();
        hudDirty.push_back(screen);
    }
}

void GlRenderer::Impl::buildCover(int w, int h, bool warm) {
    const int cols = (w + kCoverCell - 1) / kCoverCell, rows = (h + kCoverCell - 1) / kCoverCell;
    cover.assign(size_t(cols) * size_t(rows), 0);
    if (warm) {
        for (int r = 0; r < rows; ++r)
            for (int c = cols / 2; c < cols; ++c) cover[size_t(r) * size_t(cols) + size_t(c)] = 1;
    } else {
        for (const HudRun& run : shownRuns)
            for (std::uint32_t t = 0; t + 3 <= run.count; t += 3) {
                const SpriteVertex* v = shownVerts.data() + run.first + t;
                const Box b = pixelsAround(std::min({v[0].x, v[1].x, v[2].x}), std::min({v[0].y, v[1].y, v[2].y}),
                                           std::max({v[0].x, v[1].x, v[2].x}), std::max({v[0].y, v[1].y, v[2].y}));
                const int c0 = std::max(0, b.x0 / kCoverCell), c1 = std::min(cols, (b.x1 + kCoverCell - 1) / kCoverCell);
                const int r0 = std::max(0, b.y0 / kCoverCell), r1 = std::min(rows, (b.y1 + kCoverCell - 1) / kCoverCell);
                for (int r = r0; r < r1; ++r)
                    for (int c = c0; c < c1; ++c) cover[size_t(r) * size_t(cols) + size_t(c)] = 1;
            }
    }
    // The cells without shapes first, then those with, as spans along each row, each span
    // running on down the rows below that have the same one (taken ones marked 2).
    coverVerts.clear();
    auto span = [&](int x0, int y0, int x1, int y1) {
        const float fx0 = float(x0), fy0 = float(y0), fx1 = float(std::min(x1, w)), fy1 = float(std::min(y1, h));
        const float u0 = fx0 / float(w), u1 = fx1 / float(w), v0 = 1 - fy0 / float(h), v1 = 1 - fy1 / float(h);
        const SpriteVertex q[4] = {{fx0, fy0, 0, u0, v0, 1, 1, 1, 1}, {fx1, fy0, 0, u1, v0, 1, 1, 1, 1},
                                   {fx1, fy1, 0, u1, v1, 1, 1, 1, 1}, {fx0, fy1, 0, u0, v1, 1, 1, 1, 1}};
        for (int i : {0, 1, 2, 0, 2, 3}) coverVerts.push_back(q[i]);
    };
    for (std::uint8_t shapes : {0, 1}) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols;) {
                const std::uint8_t* row = cover.data() + size_t(r) * size_t(cols);
                if (row[c] != shapes) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end < cols && row[end] == shapes) ++end;
                auto same = [&](const std::uint8_t* below) {
                    if ((c > 0 && below[c - 1] == shapes) || (end < cols && below[end] == shapes)) return false;
                    for (int k = c; k < end; ++k)
                        if (below[k] != shapes) return false;
                    return true;
                };
                int last = r + 1;
                for (; last < rows; ++last) {
                    std::uint8_t* below = cover.data() + size_t(last) * size_t(cols);
                    if (!same(below)) break;
                    std::fill(below + c, below + end, std::uint8_t(2));
                }
                span(c * kCoverCell, r * kCoverCell, end * kCoverCell, last * kCoverCell);
                c = end;
            }
        if (shapes == 0) plainCount = static_cast<GLsizei>(coverVerts.size());
    }
    coverW = w;
    coverH = h;
    coverStale = false;
}

void GlRenderer::Impl::compose(const Mat4& screen, int w, int h, bool warm) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    if (warm || coverStale || coverW != w || coverH != h) buildCover(w, h, warm);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, hudColor);
    glBindSampler(1, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    // Unfiltered where each view pixel covers whole window pixels (the HUD picture is the
    // window's size, also while readying): the same picture at full scale, and at the lowest
    // quality square blocks, for half the cost of blending texels.
    const int across = sceneW > 0 ? hudW / sceneW : 0;
    const bool whole = across > 0 && hudW == across * sceneW && hudH == across * sceneH;
    glBindSampler(0, whole && (across == 1 || settings.quality == Quality::Lowest) ? samplerPixels : samplerText);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(coverVerts.size() * sizeof(SpriteVertex)), coverVerts.data(), GL_STREAM_DRAW);
    const auto all = static_cast<GLsizei>(coverVerts.size());
    if (plainCount > 0) {
        glUseProgram(programs.stretch);
        glUniformMatrix4fv(stretchMatrix, 1, GL_FALSE, glm::value_ptr(screen));
        glDrawArrays(GL_TRIANGLES, 0, plainCount);
        ++stats.drawCalls;
    }
    if (all > plainCount) {
        glUseProgram(programs.compose);
        glUniformMatrix4fv(composeMatrix, 1, GL_FALSE, glm::value_ptr(screen));
        glDrawArrays(GL_TRIANGLES, plainCount, all - plainCount);
        ++stats.drawCalls;
    }
    if (warm) coverStale = true;
    // Not left bound where the next frame draws into it.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    batchTexture = 0;
}

void GlRenderer::Impl::present(int w, int h) {
    const Mat4 screen = glm::ortho(0.0f, float(w), float(h), 0.0f, -1.0f, 1.0f);
    if (!composing) {
        // The view is in the window already: the shapes go over it.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, w, h);
        drawHud(screen, nullptr);
        return;
    }
    ensureHudTarget(w, h);
    findHudChanges(w, h);
    if (!hudDirty.empty()) {
        coverStale = true;
        glBindFramebuffer(GL_FRAMEBUFFER, hudFbo);
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 0);
        const bool whole = hudDirty.size() == 1 && hudDirty[0] == Box{0, 0, w, h};
        for (const Box& d : hudDirty) stats.hudPixels += int(d.area());
        if (whole) {
            glClear(GL_COLOR_BUFFER_BIT);
            drawHud(screen, nullptr);
        } else {
            glEnable(GL_SCISSOR_TEST);
            for (const Box& d : hudDirty) {
                glScissor(d.x0, h - d.y1, d.x1 - d.x0, d.y1 - d.y0); // GL's rows start at the bottom
                glClear(GL_COLOR_BUFFER_BIT);
                drawHud(screen, &d);
            }
            glDisable(GL_SCISSOR_TEST);
        }
    }
    std::swap(hudVerts, shownVerts);
    std::swap(hudRuns, shownRuns);
    hudKept = true;
    compose(screen, w, h);
}

void GlRenderer::Impl::drawOverlay(int w, int h) {
    if (overlay.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    beginBatch(glm::ortho(0.0f, float(w), float(h), 0.0f, -1.0f, 1.0f));
    const float scale = std::max(0.5f, designScale(w, h));
    const int px = std::max(8, static_cast<int>(std::lround(14 * scale)));
    const float lineH = float(std::max(1, text.lineHeight(px)));
    // A tab splits a line into two columns.
    struct Line {
        const TextGpu* left = nullptr;
        const TextGpu* right = nullptr;
    };
    std::vector<Line> lines;
    float leftW = 0, rightW = 0;
    for (const std::string& s : overlay) {
        const size_t tab = s.find('\t');
        Line l;
        l.left = textTexture(s.substr(0, tab), px, 0, TextRenderer::Align::Left);
        if (tab != std::string::npos) l.right = textTexture(s.substr(tab + 1), px, 0, TextRenderer::Align::Left);
        if (l.left) leftW = std::max(leftW, float(l.left->width) * (l.right ? 1.0f : 0.0f));
        if (l.right) rightW = std::max(rightW, float(l.right->width));
        lines.push_back(l);
    }
    const float gap = 24 * scale, pad = 18 * scale;
    float wide = leftW + gap + rightW;
    for (const Line& l : lines)
        if (l.left && !l.right) wide = std::max(wide, float(l.left->width));
    const float tall = lineH * float(lines.size());
    const Rect panel{std::round((float(w) - wide) / 2 - pad), std::round((float(h) - tall) / 2 - pad), wide + 2 * pad, tall + 2 * pad};
    use(white, samplerClamp);
    rect(panel, {0, 0}, {1, 1}, {0.05f, 0.06f, 0.08f, 0.85f});
    float y = panel.y + pad;
    for (size_t i = 0; i < lines.size(); ++i, y += lineH) {
        const Color c = i == 0 ? Color{1.0f, 0.72f, 0.28f, 1} : Color{0.95f, 0.95f, 0.95f, 1};
        if (const TextGpu* g = lines[i].left) {
            use(g->id, samplerText);
            rect({panel.x + pad, std::round(y), float(g->width), float(g->height)}, {0, 0}, {1, 1},
                 lines[i].right ? Color{1.0f, 0.85f, 0.55f, 1} : c);
        }
        if (const TextGpu* g = lines[i].right) {
            use(g->id, samplerText);
            rect({std::round(panel.x + pad + leftW + gap), std::round(y), float(g->width), float(g->height)}, {0, 0}, {1, 1}, c);
        }
    }
    flush();
}

// ---- the public face --------------------------------------------------------------------------

std::string GlRenderer::shaderSource(Dialect dialect, std::string_view body) {
    std::string s = dialect == Dialect::GlslEs300
                        ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\nprecision highp sampler2DShadow;\n"
                        : "#version 330 core\n";
    s += body;
    return s;
}

GlRenderer::Quality GlRenderer::qualityFor(std::string_view glRenderer, int cores) {
    std::string name(glRenderer);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Drawn by the processor: its cost follows the pixels shaded over the cores it has.
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader"})
        if (name.find(soft) != std::string::npos) return cores <= kFewCores ? Quality::Lowest : Quality::Low;
    // A GPU of the phone class that fills pixels slowly.
    for (const char* weak : {"mali-4", "mali-t6", "adreno (tm) 3", "adreno (tm) 4", "powervr sgx", "powervr rogue ge", "videocore"})
        if (name.find(weak) != std::string::npos) return Quality::Low;
    return Quality::High;
}

int GlRenderer::drawingCores() {
    int cores = 0;
#ifdef __linux__
    // taskset and container limits show here, not in the machine's count.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
#endif
    if (cores <= 0) cores = SDL_GetCPUCount();
    // Mesa's software renderer draws on this many threads besides the caller's (0: on it alone).
    if (const char* threads = std::getenv("LP_NUM_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(threads, &end, 10);
        if (end != threads && *end == '\0' && n >= 0) cores = std::min<long>(cores, std::max<long>(n, 1));
    }
    return std::max(cores, 1);
}

GlRenderer::Settings GlRenderer::withQuality(Settings s, std::string_view glRenderer, int cores) {
    if (s.quality == Quality::Auto) s.quality = qualityFor(glRenderer, cores);
    if (!std::isfinite(s.renderScale)) s.renderScale = 1;
    if (s.quality == Quality::Low || s.quality == Quality::Lowest) {
        s.shadowMapSize = std::min(s.shadowMapSize, 1024);
        s.renderScale = std::min(s.renderScale, kLowRenderScale);
        s.minCasterRadius = std::max(s.minCasterRadius, kLowMinCasterRadius);
    }
    if (s.quality == Quality::Lowest) {
        s.renderScale = std::min(s.renderScale, kLowestRenderScale);
        s.shadows = false;
    }
    s.renderScale = std::clamp(s.renderScale, 0.25f, 1.0f);
    return s;
}

bool GlRenderer::parseQuality(std::string_view word, Quality& out) {
    if (word == "auto") out = Quality::Auto;
    else if (word == "lowest") out = Quality::Lowest;
    else if (word == "low") out = Quality::Low;
    else if (word == "high") out = Quality::High;
    else return false;
    return true;
}

const char* GlRenderer::qualityName(Quality quality) {
    switch (quality) {
    case Quality::Auto: return "auto";
    case Quality::Lowest: return "lowest";
    case Quality::Low: return "low";
    case Quality::High: return "high";
    }
    return "auto";
}

std::string GlRenderer::checkShaders(Dialect dialect) {
    Programs p(dialect);
    std::string errors = p.errors;
    p.release();
    return errors;
}

GlRenderer::GlRenderer(Settings settings, std::weak_ptr<const bool> contextLife)
    : impl_(std::make_unique<Impl>(std::move(settings), std::move(contextLife))) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::render(Engine& engine) {
    if (!impl_->text.problem().empty()) impl_->warnOnce(engine, "font", "text is not drawn: " + impl_->text.problem());
    impl_->render(engine);
}

void GlRenderer::prepare(Engine& engine) { impl_->prepare(engine); }

void GlRenderer::endFrame(Engine& engine) {
    const int w = std::max(1, engine.screenWidth()), h = std::max(1, engine.screenHeight());
    if (!impl_->recorded) { // no render() this frame: drawn over what the window holds
        impl_->beginHud();
        impl_->composing = false;
    }
    impl_->stats.guiQuads = impl_->drawLayers(engine, ScreenLayers::Stage::OverFrame, w, h);
    impl_->present(w, h);
    impl_->recorded = false;
    impl_->drawOverlay(w, h);
    glBindVertexArray(0);
    glUseProgram(0);
    if (!impl_->captures.empty()) {
        const Image img = readPixels(w, h);
        for (const auto& file : impl_->captures) {
            if (std::string why = savePng(img, file); !why.empty()) engine.log().error("screenshot " + why);
            else engine.log().write("screenshot saved to " + file.string());
        }
        impl_->captures.clear();
    }
    impl_->forgetOldTexts();
}

void GlRenderer::setOverlay(std::vector<std::string> lines) { impl_->overlay = std::move(lines); }
bool GlRenderer::hasOverlay() const { return !impl_->overlay.empty(); }
void GlRenderer::captureFrame(std::filesystem::path file) { impl_->captures.push_back(std::move(file)); }
const GlRenderer::Stats& GlRenderer::stats() const { return impl_->stats; }
const GlRenderer::Settings& GlRenderer::settings() const { return impl_->settings; }

Image GlRenderer::readPixels(int width, int height) const {
    Image img(std::max(1, width), std::max(1, height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> raw(img.rgba.size());
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's rows start at the bottom.
    const size_t row = static_cast<size_t>(img.width) * 4;
    for (int y = 0; y < img.height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(img.height - 1 - y) * row, row, img.at(0, y));
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255; // a screenshot is opaque
    return img;
}

} // namespace sc
