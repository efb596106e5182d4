/*
 * Draws a frame from GLSL strings: casters into a depth map, surfaces lit with that map, the sky,
 * and label text, all as linear colour that the tonemap shader turns into display values. Single
 * meshes and merged copies have separate vertex shaders but hand on the same outputs, so one lit
 * fragment shader serves both; a change to those outputs must be made in all three. Strings
 * without a version line need one put in front. Uniforms are found by name at run time, and
 * Program::set ignores a name the program lacks, so a renaming here must be matched in the C++
 * code.
 */
#include "platform/render/ShaderSources.h"

namespace dl::shaders {

// What every lit vertex reads and hands on: its attributes, and per surface (flat) the colour,
// (gloss, metallic, detail, unused) and (glow, 1 where shadows fall on it).
#define DL_LIT_VERTEX                          \
    "#version 330 core\n"                      \
    "layout(location = 0) in vec3 aPos;\n"     \
    "layout(location = 1) in vec3 aNormal;\n"  \
    "layout(location = 2) in vec2 aUv;\n"      \
    "layout(location = 3) in vec4 aTangent;\n" \
    "out vec3 vWorld;\n"                       \
    "out vec3 vNormal;\n"                      \
    "out vec4 vTangent;\n"                     \
    "out vec2 vUv;\n"                          \
    "flat out vec4 vColor;\n"                  \
    "flat out vec4 vParams;\n"                 \
    "flat out vec4 vEmission;\n"

// One mesh a draw, its surface values taken from uniforms and packed as kLitFs expects them. The
// normal has its own matrix because under uneven scale the model matrix would tilt it off the
// surface, while a tangent lies in the surface and turns with it. uTexST is scale in xy and offset
// in zw: a uv of (0.5, 0.5) with (2, 2, 0.25, 0) becomes (1.25, 1.0).
const char* const kLitVs = DL_LIT_VERTEX R"(
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform vec4 uColor;          // linear
uniform vec3 uEmission;
uniform float uGloss;
uniform float uMetallic;
uniform bool uDetail;
uniform bool uShadows;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vTangent = vec4(mat3(uModel) * aTangent.xyz, aTangent.w);
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = uColor;
    vParams = vec4(uGloss, uMetallic, uDetail ? 1.0 : 0.0, 1.0);
    vEmission = vec4(uEmission, uShadows ? 1.0 : 0.0);
    gl_Position = uViewProj * w;
}
)";

// Texel i of the copies' block (its length defined by the renderer).
#define DL_COPY_DATA                                                     \
    "layout(std140) uniform Copies { vec4 uCopyData[DL_COPY_VEC4S]; };\n" \
    "vec4 copyData(int i) { return uCopyData[i]; }\n"

// A piece's texels: three rows of its world pose, its linear colour, (gloss, metallic, detail,
// its texture's mean brightness), (glow, 1 where shadows fall on it). A hidden piece's pose is
// all zeros: its triangles shrink to a point and draw nothing.
const char* const kModelVs = DL_LIT_VERTEX R"(
layout(location = 4) in float aPiece;
uniform mat4 uViewProj;
uniform vec4 uTexST;
uniform int uFirst;    // the texel in the block this draw's first copy starts at
uniform int uStride;   // texels a copy takes
uniform bool uShadows;
uniform bool uFar;     // the far mesh: textures give way to their mean brightness
uniform bool uMottle;  // the level's surface detail
)" DL_COPY_DATA R"(
void main() {
    int t = uFirst + gl_InstanceID * uStride + int(aPiece) * 6;
    mat4 m = transpose(mat4(copyData(t), copyData(t + 1), copyData(t + 2), vec4(0.0, 0.0, 0.0, 1.0)));
    vec4 w = m * vec4(aPos, 1.0);
    mat3 l = mat3(m);
    // The cofactors turn normals as the inverse transpose does, up to the determinant's size.
    mat3 cof = mat3(cross(l[1], l[2]), cross(l[2], l[0]), cross(l[0], l[1]));
    vWorld = w.xyz;
    vNormal = cof * aNormal * sign(dot(l[0], cof[0]));
    vTangent = vec4(l * aTangent.xyz, aTangent.w);
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = copyData(t + 3);
    vParams = copyData(t + 4);
    vEmission = copyData(t + 5);
    if (uFar) vColor.rgb *= vParams.w;
    // Far, the mottling is finer than a pixel: left out, it costs nothing.
    if (uFar || !uMottle) vParams.z = 0.0;
    if (!uShadows) vEmission.w = 0.0;
    gl_Position = uViewProj * w;
}
)";

// Casters take only the poses: three texels a piece.
const char* const kModelShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 4) in float aPiece;
uniform mat4 uLightViewProj;
uniform int uFirst;
uniform int uStride;
)" DL_COPY_DATA R"(
void main() {
    int t = uFirst + gl_InstanceID * uStride + int(aPiece) * 3;
    mat4 m = transpose(mat4(copyData(t), copyData(t + 1), copyData(t + 2), vec4(0.0, 0.0, 0.0, 1.0)));
    gl_Position = uLightViewProj * (m * vec4(aPos, 1.0));
}
)";

// Shared by the lit and sky shaders: sky colour along a view direction, and the fog.
const char* const kSkyCommon = R"(
uniform vec3 uSunDir;      // direction the sunlight travels
uniform vec3 uSunColor;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyZenith;
uniform vec3 uGroundColor;
vec3 skyColor(vec3 d, bool withSun) {
    float up = d.y;
    vec3 c = up >= 0.0 ? mix(uSkyHorizon, uSkyZenith, pow(clamp(up, 0.0, 1.0), 0.55))
                       : mix(uSkyHorizon, uGroundColor, clamp(-up * 4.0, 0.0, 1.0));
    float s = max(dot(d, -uSunDir), 0.0);
    c += uSunColor * (pow(s, 8.0) * 0.25 + pow(s, 64.0) * 0.5);
    if (withSun) c += uSunColor * smoothstep(0.99955, 0.99975, s) * 30.0;
    return c;
}
)";

// Needs a version line, then DL_EXTRA_LIGHTS if wanted, then kSkyCommon in front, whose uSunDir,
// uSunColor and skyColor it uses. uLightCount must stay within the arrays' 4. The shadow lookup
// takes the geometric normal, not the bumped one, so its offset follows the real surface, and is
// skipped where the sun's term is zero anyway. Gloss sets the highlight's exponent from 2 at 0 to
// 2048 at 1. A ranged light at half its range keeps (1 - 0.25) squared, 0.56. Fog of density
// 0.0035 starting at 25 m covers 39% at 225 m.
const char* const kLitFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vTangent;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vParams;
flat in vec4 vEmission;
out vec4 fragColor;
uniform sampler2D uMainTex;
uniform sampler2D uBumpMap;
uniform bool uHasBump;
uniform float uBumpScale;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform float uShadowTexel;   // world metres per shadow texel
uniform vec3 uShadowCentre;
uniform float uShadowRadius;
uniform int uShadowTaps;      // 1, 4 or 9 bilinear comparisons
uniform vec3 uCamPos;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uFogDensity;
uniform float uFogStart;
// Only the variant built with DL_EXTRA_LIGHTS has the unshadowed lights after the sun: most frames
// have none, and even a loop run no times costs every pixel.
#ifdef DL_EXTRA_LIGHTS
uniform int uLightCount;
uniform vec4 uLightPos[4];      // (direction travelled, 0) or (position, range)
uniform vec4 uLightColor[4];
#endif

// Untextured surfaces get a faint world-space mottling, so big flat areas (ground, ramps) read as
// material rather than plastic; small parts hardly change within their size.
float hash3(vec3 p) {
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float valueNoise(vec3 x) {
    vec3 i = floor(x), f = fract(x);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(mix(hash3(i), hash3(i + vec3(1, 0, 0)), f.x), mix(hash3(i + vec3(0, 1, 0)), hash3(i + vec3(1, 1, 0)), f.x), f.y),
               mix(mix(hash3(i + vec3(0, 0, 1)), hash3(i + vec3(1, 0, 1)), f.x), mix(hash3(i + vec3(0, 1, 1)), hash3(i + vec3(1, 1, 1)), f.x), f.y),
               f.z);
}

float shadowAt(vec3 world, vec3 n) {
    if (vEmission.w < 0.5) return 1.0;
    // Normal offset grows as the surface turns from the sun: no acne on slopes, little lift.
    float cosL = clamp(dot(n, -uSunDir), 0.0, 1.0);
    vec3 p = world + n * uShadowTexel * (0.6 + 1.4 * (1.0 - cosL));
    vec4 ls = uLightViewProj * vec4(p, 1.0);
    vec3 c = ls.xyz / ls.w * 0.5 + 0.5;
    if (c.z >= 1.0 || any(lessThan(c.xy, vec2(0.0))) || any(greaterThan(c.xy, vec2(1.0)))) return 1.0;
    float ref = c.z - 0.0004;
    vec2 texel = vec2(1.0 / float(textureSize(uShadowMap, 0).x));
    // Each bilinear comparison is already a 2x2 filter: one gives a hard edge, four a soft 4x4
    // footprint, nine a softer 5x5.
    float s;
    if (uShadowTaps <= 1) {
        s = texture(uShadowMap, vec3(c.xy, ref));
    } else if (uShadowTaps < 9) {
        s = 0.25 * (texture(uShadowMap, vec3(c.xy + vec2(-0.75, -0.75) * texel, ref)) +
                    texture(uShadowMap, vec3(c.xy + vec2(0.75, -0.75) * texel, ref)) +
                    texture(uShadowMap, vec3(c.xy + vec2(-0.75, 0.75) * texel, ref)) +
                    texture(uShadowMap, vec3(c.xy + vec2(0.75, 0.75) * texel, ref)));
    } else {
        s = 0.0;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x) s += texture(uShadowMap, vec3(c.xy + vec2(x, y) * 1.1 * texel, ref));
        s /= 9.0;
    }
    // Fade out towards the edge of the shadowed region so its border never shows.
    float d = length(world - uShadowCentre) / uShadowRadius;
    return mix(s, 1.0, smoothstep(0.8, 1.0, d));
}

void main() {
    vec4 tex = texture(uMainTex, vUv);
    vec4 albedo = vColor * tex;
    float gloss = vParams.x, metallic = vParams.y;
    if (vParams.z > 0.5) {
        float n = valueNoise(vWorld * 0.45) * 0.6 + valueNoise(vWorld * 2.3) * 0.4;
        albedo.rgb *= 0.93 + 0.14 * n;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    if (uHasBump) {
        vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
        vec3 b = cross(n, t) * vTangent.w;
        vec3 m = texture(uBumpMap, vUv).xyz * 2.0 - 1.0;
        m.xy *= uBumpScale;
        n = normalize(t * m.x + b * m.y + n * max(m.z, 0.05));
    }
    vec3 l = -uSunDir;
    vec3 v = normalize(uCamPos - vWorld);
    float ndl = max(dot(n, l), 0.0);
    float sh = ndl > 0.0 ? shadowAt(vWorld, normalize(vNormal) * (gl_FrontFacing ? 1.0 : -1.0)) : 1.0;
    vec3 h = normalize(l + v);
    float specPow = exp2(1.0 + gloss * 10.0);
    float fres = 0.04 + 0.96 * pow(1.0 - max(dot(n, v), 0.0), 5.0);
    vec3 specColor = mix(vec3(0.04), albedo.rgb, metallic);
    vec3 specular = specColor * (specPow + 8.0) / 25.0 * pow(max(dot(n, h), 0.0), specPow) * gloss;
    vec3 diffuse = albedo.rgb * (1.0 - metallic);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 c = diffuse * (uSunColor * ndl * sh + ambient);
    c += specular * uSunColor * ndl * sh;
#ifdef DL_EXTRA_LIGHTS
    for (int i = 0; i < uLightCount; ++i) {
        vec3 li = -uLightPos[i].xyz;
        float fall = 1.0;
        if (uLightPos[i].w > 0.0) {
            li = uLightPos[i].xyz - vWorld;
            float d = length(li) / uLightPos[i].w;
            li = normalize(li);
            fall = clamp(1.0 - d * d, 0.0, 1.0);
            fall *= fall;
        }
        float nl = max(dot(n, li), 0.0) * fall;
        vec3 hi = normalize(li + v);
        c += (diffuse + specColor * (specPow + 8.0) / 25.0 * pow(max(dot(n, hi), 0.0), specPow) * gloss) *
             uLightColor[i].rgb * nl;
    }
#endif
    c += skyColor(reflect(-v, n), false) * fres * gloss * 0.35 * mix(1.0, 0.6, metallic);
    c += vEmission.rgb;
    float dist = length(vWorld - uCamPos);
    float f = max(dist - uFogStart, 0.0) * uFogDensity;
    float fog = 1.0 - exp(-f * f);
    c = mix(c, skyColor(-v, false), fog);
    fragColor = vec4(c, albedo.a);
}
)";

// Reads nothing but the position, as depth is all the shadow map holds. uMvp has to be the
// caster's model matrix under the same light matrix kLitFs gets as uLightViewProj; otherwise the
// lookup lands on other texels than the caster wrote.
const char* const kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";
// The rasteriser writes the depth by itself, so there is no colour to output. It declares no
// inputs and therefore links with kShadowVs and kModelShadowVs alike.
const char* const kShadowFs = R"(#version 330 core
void main() {}
)";

// Draws one triangle that covers the screen, from three vertices without attributes: gl_VertexID
// 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), and what lies outside -1..1 is clipped. The core
// profile still wants a vertex array bound for the draw. With w at 1 the depth is exactly the far
// plane's, so where a depth test is on, it must accept equal values for pixels still at the
// cleared far depth to be filled.
const char* const kFullscreenVs = R"(#version 330 core
out vec2 vNdc;
uniform float uFarDepth;  // clip z of the far plane: 1, or 0 with reversed depth
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, uFarDepth, 1.0);
}
)";

const char* const kSkyFs = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec2 uRayDepths;  // clip z of the near and far planes
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, uRayDepths.x, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, uRayDepths.y, 1.0);
    vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
    fragColor = vec4(skyColor(d, true), 1.0);
}
)";

const char* const kTonemapFs = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform sampler2D uHdr;
uniform float uExposure;
uniform bool uDither;
vec3 filmic(vec3 x) {
    // A fitted filmic curve: soft shoulder, keeps saturated colours from clipping to white.
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
    vec3 hdr = texture(uHdr, vNdc * 0.5 + 0.5).rgb * uExposure;
    vec3 c = pow(filmic(hdr), vec3(1.0 / 2.2));
    // A touch of dithering keeps the sky gradient free of bands.
    float n = uDither ? fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) : 0.5;
    fragColor = vec4(c + (n - 0.5) / 255.0, 1.0);
}
)";

// The attributes are those of a GlyphVertex: position, atlas coordinates and colour. Colour
// travels with the vertex rather than in a uniform, so runs and labels of different colours can
// share a draw.
const char* const kTextVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMvp * vec4(aPos, 1.0);
}
)";
// The atlas holds coverage in its red channel, which scales the alpha; colour is not multiplied by
// it, so blending has to weight by source alpha. Discarding nearly empty pixels keeps the blank
// parts of a glyph's quad from writing depth. The 2.2 power makes the colour linear, and the
// factor after it offsets the curve: at exposure 1, white comes out near 246 of 255 instead of
// 231.
const char* const kTextFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uAtlas;
void main() {
    float a = texture(uAtlas, vUv).r * vColor.a;
    if (a < 0.02) discard;
    // Labels are unlit; lifted so the tonemap leaves white text white.
    fragColor = vec4(pow(vColor.rgb, vec3(2.2)) * 2.2, a);
}
)";

}  // namespace dl::shaders
