#include <stdexcept>

#include "platform/render/ShaderSourcesImpl.h"

namespace ib::shaders {
namespace {

// Attribute slots shared with GlMesh: 0 position, 1 normal, 2 uv, 9 vertex colour, 10 joints,
// 11 weights; instances: 3-6 model matrix, 7 colour, 8 emissive. A skinned part is drawn with its
// palette in uJoints (uJointCount > 0): 48 matrices keep the vertex stage within what a
// GLES 3.0 device must offer (256 vectors).
const char* kSkinning = R"(
layout(location = 10) in uvec4 aJoints;
layout(location = 11) in vec4 aWeights;
uniform mat4 uJoints[48];
uniform int uJointCount;
mat4 Skin() {
    if (uJointCount <= 0) return mat4(1.0);
    uvec4 j = min(aJoints, uvec4(uint(uJointCount - 1)));
    return aWeights.x * uJoints[j.x] + aWeights.y * uJoints[j.y] + aWeights.z * uJoints[j.z] +
           aWeights.w * uJoints[j.w];
}
)";

const std::string kLitVertex = std::string(kSkinning) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aEmissive;
layout(location = 9) in vec4 aVertexColor;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmissive;
out vec4 vShadow;
void main() {
    mat4 model = aModel * Skin();
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Inverse transpose keeps normals right under non-uniform scale.
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = aUv;
    vColor = aColor * aVertexColor;
    vEmissive = aEmissive.rgb;
    vShadow = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmissive;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFog;        // start, 1 / (end - start), on (0 or 1), unused
uniform vec3 uFogColor;
uniform vec2 uShadow;     // on (0 or 1), strength
layout(location = 0) out vec4 fragColor;

float Lit() {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (uShadow.x < 0.5 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One comparing tap: linear filtering of the depth texture blends the four nearest results.
    return mix(1.0, texture(uShadowMap, p), uShadow.y);
}

void main() {
    vec4 base = vColor * texture(uTexture, vUv);
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 color = base.rgb * (uAmbient + uLightColor * diffuse * Lit()) + vEmissive;
    float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
)";

const std::string kShadowVertex = std::string(kSkinning) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * aModel * Skin() * vec4(aPosition, 1.0); }
)";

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

const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace

const std::vector<ProgramSource>& All() {
    static const std::vector<ProgramSource> all = {
        {"lit", kLitVertex.c_str(), kLitFragment}, {"shadow", kShadowVertex.c_str(), kShadowFragment},
        {"sky", kSkyVertex, kSkyFragment},         {"particle", kParticleVertex, kParticleFragment},
        {"line", kLineVertex, kLineFragment},      {"overlay", kOverlayVertex, kOverlayFragment},
    };
    return all;
}

const ProgramSource& Get(const std::string& name) {
    for (const auto& p : All())
        if (name == p.name) return p;
    throw std::out_of_range("no shader program \"" + name + "\"");
}

std::string Compose(const char* body, bool es) {
    std::string s = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                         "precision highp sampler2D;\nprecision highp sampler2DShadow;\n"
                       : "#version 330 core\n";
    s += body;
    return s;
}

}  // namespace ib::shaders
