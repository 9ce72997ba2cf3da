/*
 * Holds the GLSL bodies as text and serves them by program name. All() pairs each vertex body with
 * its fragment body in a fixed table, Get() searches that table, and Compose() turns one body into
 * a full source by putting the version line and any defines in front. The bodies carry no version
 * line of their own, so they cannot be compiled until they have gone through Compose(). The two
 * stages of a program meet through the names and types of their in and out variables, so a change
 * to one of these has to be made in both strings.
 */
#include <stdexcept>

#include "platform/render/ShaderSourcesImpl.h"

namespace ib::shaders {
namespace {

// Attribute slots shared with GlMesh: 0 position, 1 normal, 2 uv, 9 vertex colour, 10 joints,
// 11 weights; instances: 3-6 model matrix, 7 colour (linear), 8 emissive, 12 surface (metallic,
// roughness, rim), 13 palette (x: where the instance's joints start in Palettes). The lit and shadow
// programs come twice: for rigid parts, and with SKINNED defined for skinned ones, since a branch on
// a uniform still costs both sides where the vertex stage runs as SIMD on the CPU (and a rigid part
// should not pay for joints it does not have). A skinned run reads its joints from the uniform block
// Palettes, each joint the top three rows of its matrix (the fourth is 0 0 0 1): 256 joints, within
// the 16 KB every GLES 3.0 device takes; uJointCount, the most joints one of its instances has,
// keeps a stray index inside its own palette.
const char* kSkinning = R"(
#ifdef SKINNED
layout(location = 10) in uvec4 aJoints;
layout(location = 11) in vec4 aWeights;
layout(location = 13) in vec4 aPalette;
uniform int uJointCount;
layout(std140) uniform Palettes {
    vec4 uPalette[768];
};
// Bends `position` and `normal` by the vertex's (at most four) weighted joints; unused weights are 0.
void Skin(inout vec3 position, inout vec3 normal) {
    ivec4 at = 3 * min(ivec4(aJoints), ivec4(uJointCount - 1)) + 3 * int(aPalette.x + 0.5);
    vec4 r0 = aWeights.x * uPalette[at.x] + aWeights.y * uPalette[at.y] + aWeights.z * uPalette[at.z] +
              aWeights.w * uPalette[at.w];
    vec4 r1 = aWeights.x * uPalette[at.x + 1] + aWeights.y * uPalette[at.y + 1] +
              aWeights.z * uPalette[at.z + 1] + aWeights.w * uPalette[at.w + 1];
    vec4 r2 = aWeights.x * uPalette[at.x + 2] + aWeights.y * uPalette[at.y + 2] +
              aWeights.z * uPalette[at.z + 2] + aWeights.w * uPalette[at.w + 2];
    vec4 p = vec4(position, 1.0);
    position = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
    normal = vec3(dot(r0.xyz, normal), dot(r1.xyz, normal), dot(r2.xyz, normal));
}
#else
void Skin(inout vec3 position, inout vec3 normal) {}
#endif
)";

// Scene colours are display (sRGB) colours; lighting adds up linear light, which the fragment stage
// brings back to the display's scale (the renderer makes instance colours linear on the CPU and the
// sampler decodes textures). The formulas match ColorSpace's, which tests hold against known values.
const char* kColorSpace = R"(
vec3 ToDisplay(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
// The filmic curve: deep shadows, a straight middle, highlights rolled off toward white.
vec3 Filmic(vec3 x) {
    x = max(x, vec3(0.0));
    return clamp(x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
)";

// Skin() runs before aModel, so joints act in model space. Each joint takes three vec4 rows: joint
// 5 of an instance whose aPalette.x is 30 starts at row 3 * 5 + 3 * 30 = 105, and with uJointCount
// 20 a stray joint 25 is read as joint 19, row 147. For the normal, a model column (2, 0, 0)
// becomes (0.5, 0, 0), the inverse scale; a column of length zero would divide by zero. vNormal
// leaves here at any length and kLitFragment normalizes it. vShadow stays undivided, since Lit()
// divides by w.
const std::string kLitVertex = std::string(kSkinning) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmissive;
layout(location = 9) in vec4 aVertexColor;
layout(location = 12) in vec4 aSurface;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmissive;
out vec4 vShadow;
out vec3 vSurface;
void main() {
    vec3 position = aPosition;
    vec3 normal = aNormal;
    Skin(position, normal);
    vec4 world = aModel * vec4(position, 1.0);
    vWorld = world.xyz;
    // Joints turn and move but do not stretch: their rotation turns the normal. The instance may
    // scale unevenly; its matrix is a rotation times a scale, whose inverse transpose is the matrix
    // with each column divided by its squared length (no per-vertex inverse).
    mat3 m = mat3(aModel);
    vNormal = mat3(m[0] / dot(m[0], m[0]), m[1] / dot(m[1], m[1]), m[2] / dot(m[2], m[2])) * normal;
    vUv = aUv;
    // Vertex colours of model files are linear, and so is the instance's (made so once, on the CPU).
    vColor = aColor * aVertexColor;
    vEmissive = aEmissive.rgb;
    vShadow = uLightViewProj * world;
    vSurface = aSurface.xyz;
    gl_Position = uViewProj * world;
}
)";

// Points outside the shadow map count as lit. With two of the four taps lit and strength 0.6,
// Lit() gives mix(1, 0.5, 0.6) = 0.7. Roughness 0.5 makes rough 0.25, so shininess is 2 / 0.0625 -
// 2 = 30 and the highlight scale 38 / 8 = 4.75; the floor of 0.03 on rough keeps that division
// finite for a mirror. A point light of range 10 seen from 5 away fades to 0.5, squared to 0.25.
// Fog from 10 to 50 arrives as (10, 0.025, 1), so a point 30 away is half fogged. The loop bound
// of 4 must match the uniform arrays.
const std::string kLitFragment = std::string(kColorSpace) + R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmissive;
in vec4 vShadow;
in vec3 vSurface;         // metallic, roughness, rim light
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec4 uFog;        // start, 1 / (end - start), on (0 or 1), unused
uniform vec3 uFogColor;
uniform vec3 uShadow;     // on (0 or 1), strength, one texel of the map
uniform int uPointCount;
uniform vec4 uPointPosition[4];  // world position, range
uniform vec3 uPointColor[4];
layout(location = 0) out vec4 fragColor;

float Lit() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (uShadow.x < 0.5 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Four comparing taps around the point, each filtered over its four nearest texels by the
    // hardware: a soft edge some four texels wide for four fetches.
    float t = uShadow.z * 0.75;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-t, -t), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(t, -t), p.z)) +
              texture(uShadowMap, vec3(p.xy + vec2(-t, t), p.z)) + texture(uShadowMap, vec3(p.xy + vec2(t, t), p.z));
    return mix(1.0, s * 0.25, uShadow.y);
}

// The sky above and the ground below, blended by where `d` points.
vec3 Hemisphere(vec3 d) {
    return mix(uAmbientGround, uAmbientSky, d.y * 0.5 + 0.5);
}

void main() {
    // Textures hold display colours in an sRGB format: the sampler hands them over linear.
    vec4 base = vColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPosition - vWorld);
    float metallic = vSurface.x;
    // Rough surfaces (fur, cloth, the default) show no highlight and no reflection of the sky.
    float smoothness = max(1.0 - vSurface.y, metallic);
    float rough = max(vSurface.y * vSurface.y, 0.03);
    vec3 albedo = base.rgb * (1.0 - metallic);
    vec3 f0 = mix(vec3(0.04), base.rgb, metallic) * smoothness;
    // A highlight as sharp as the surface is smooth, scaled to keep its energy about the same.
    float shininess = 2.0 / (rough * rough) - 2.0;
    float highlight = (shininess + 8.0) / 8.0;

    float ndl = max(dot(n, uToLight), 0.0) * Lit();
    vec3 h = normalize(uToLight + v);
    vec3 color = albedo * (Hemisphere(n) + uLightColor * ndl) +
                 f0 * uLightColor * (ndl * highlight * pow(max(dot(n, h), 0.0), shininess)) +
                 f0 * Hemisphere(reflect(-v, n));
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPosition[i].xyz - vWorld;
        float dist = length(d);
        float fade = clamp(1.0 - dist / uPointPosition[i].w, 0.0, 1.0);
        vec3 l = d / max(dist, 1e-4);
        color += uPointColor[i] * (fade * fade * max(dot(n, l), 0.0)) * (albedo + f0);
    }
    // Light along the silhouette, from the sky and the sun, so characters lift off the ground.
    float edge = 1.0 - max(dot(n, v), 0.0);
    color += vSurface.z * edge * edge * edge * (uAmbientSky * 0.6 + uLightColor * 0.2 + 0.04);

    // Glow (and a hit flash) adds on the display's scale, then fog blends toward the sky's colour.
    vec3 shown = ToDisplay(Filmic(color)) + vEmissive;
    float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    fragColor = vec4(mix(shown, uFogColor, fog), base.a);
}
)";

// The position takes the same path as in kLitVertex: Skin(), then aModel, then uLightViewProj. If
// the two drift apart, the depths in the map no longer match the vShadow they are compared with,
// and shadows detach from their casters or surfaces shade themselves. The zero normal is there
// because Skin() takes two inout arguments; its result is not used.
const std::string kShadowVertex = std::string(kSkinning) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() {
    vec3 position = aPosition;
    vec3 normal = vec3(0.0);
    Skin(position, normal);
    gl_Position = uLightViewProj * (aModel * vec4(position, 1.0));
}
)";

// Writes no colour, as the depth is stored without the shader's help. The empty stage still has to
// exist, because OpenGL ES does not link a program that lacks a fragment shader.
const char* kShadowFragment = R"(
void main() {}
)";

// One triangle over the whole screen, from the vertex index alone.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// With the translation left out of the matrix, the unprojected far point is itself the view
// direction. Both branches give uHorizon at dir.y = 0, so there is no seam there. Above it the
// square root makes the change quick at first: dir.y = 0.25 is already halfway to uTop. Below it
// uBottom is reached at dir.y = -1/6.
const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProj;   // of the view without its translation
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w);
    vec3 color = dir.y >= 0.0 ? mix(uHorizon, uTop, sqrt(dir.y)) : mix(uHorizon, uBottom, min(-dir.y * 6.0, 1.0));
    fragColor = vec4(color, 1.0);
}
)";

// Camera-facing quads, one instance per particle: corners from the vertex index (a 4-vertex strip).
const char* kParticleVertex = R"(
layout(location = 0) in vec4 aCenterSize;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec2 c = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
    vCorner = c;
    vColor = aColor;
    vec3 p = aCenterSize.xyz + (uRight * c.x + uUp * c.y) * (aCenterSize.w * 0.5);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = dot(vCorner, vCorner);
    if (r > 1.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - r));
}
)";

// Positions are taken as world space, since no model matrix is applied. Slot 1 is the colour here,
// not the normal as in the lit programs, so this program needs a vertex layout of its own.
const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// There is no ToDisplay() step as in kLitFragment, so the colour has to be on the display's scale
// already to match the lit output.
const char* kLineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Screen-space quads in pixels from the bottom left.
const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texture multiplies colour and alpha alike: a white, opaque texel leaves vColor as it is, and
// a texel with alpha 0 gives alpha 0.
const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Has to stand before the body, because kSkinning tests it with #ifdef; placed later, Skin() would
// compile as the empty version and skinned parts would stay in their bind pose.
const char* kSkinned = "#define SKINNED\n";

}  // namespace

// The table is built on the first call and lives until the program ends, so references and
// pointers taken from it stay valid.
const std::vector<ProgramSource>& All() {
    // The c_str() pointers belong to the constants above, which must be constructed before the
    // first call; another file's static initializer may run too early for that. A skinned row
    // shares its bodies with the rigid one and differs by its defines, so an edit to a lit or
    // shadow body reaches both programs.
    static const std::vector<ProgramSource> all = {
        {"lit", kLitVertex.c_str(), kLitFragment.c_str()},
        {"lit_skinned", kLitVertex.c_str(), kLitFragment.c_str(), kSkinned},
        {"shadow", kShadowVertex.c_str(), kShadowFragment},
        {"shadow_skinned", kShadowVertex.c_str(), kShadowFragment, kSkinned},
        {"sky", kSkyVertex, kSkyFragment},
        {"particle", kParticleVertex, kParticleFragment},
        {"line", kLineVertex, kLineFragment},
        {"overlay", kOverlayVertex, kOverlayFragment},
    };
    return all;
}

// A linear search by exact, case-sensitive name; the table is short. The reference points into
// All()'s table, so callers may keep it.
const ProgramSource& Get(const std::string& name) {
    // The std::string on the left makes this compare characters, not pointers.
    for (const auto& p : All())
        if (name == p.name) return p;
    throw std::out_of_range("no shader program \"" + name + "\"");
}

// Neither body nor defines may be null, as both are appended as C strings.
std::string Compose(const char* body, bool es, const char* defines) {
    // The version line has to be the very first text of the source, so nothing may be put before
    // it. ES gives fragment shaders no default precision for float, nor any stage one for
    // sampler2DShadow; without these lines kLitFragment would not compile there.
    std::string s = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                         "precision highp sampler2D;\nprecision highp sampler2DShadow;\n"
                       : "#version 330 core\n";
    // After the version line and before the body, so that the body's #ifdef tests see the defines.
    s += defines;
    s += body;
    return s;
}

}  // namespace ib::shaders
