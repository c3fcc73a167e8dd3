/*
 * Compiles and holds the GL programs for meshes, skinned meshes, the sun's depth map and the sky.
 * Init() links the sky and the two depth programs at once, while a mesh program is linked by
 * Build() when its key is first asked for and then kept in its slot. Mesh variants share one
 * source: the key is turned into defines placed between the version line and the shader body, and
 * those switch parts on or off. Uniform locations are stored beside each program, and fixed
 * texture units and block bindings are set once at build time. These calls need a current GL
 * context, up to and including Release().
 */
#include "platform/render/gl/GlPrograms.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/render/LightChoice.h"
#include "platform/render/gl/GlSkinnedDraw.h"

namespace wh {
namespace {

static_assert(LightChoice::kMaxLights == 8, "the all-features build's light arrays hold 8 lights");

// GLSL wants the version directive ahead of everything but comments and blank space, so it is
// joined on before the defines. The sky sources take no defines and carry their own.
const char* kVersion = "#version 330 core\n";

// The all-features build switches instancing by a uniform; the others are built for one way.
const char* kMeshVertex = R"(
#ifdef ALL_FEATURES
#define SHADOWED 0
uniform int uInstanced;
#endif
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
// Instanced draws bring each instance's model and normal matrices as attributes.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
#if SHADOWED
uniform mat4 uShadowMatrix;
out vec3 vShadow;
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
#ifdef ALL_FEATURES
  mat4 model = uInstanced != 0 ? aModel : uModel;
  mat3 normalMatrix = uInstanced != 0 ? aNormalMatrix : mat3(uNormalMatrix);
#elif INSTANCED
  mat4 model = aModel;
  mat3 normalMatrix = aNormalMatrix;
#else
  mat4 model = uModel;
  mat3 normalMatrix = mat3(uNormalMatrix);
#endif
  vec4 world = model * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = normalMatrix * aNormal;
  vUV = aUV;
  vColor = aColor;
#if SHADOWED
  vShadow = (uShadowMatrix * world).xyz;
#endif
  gl_Position = uViewProj * world;
}
)";

// The builds differ only in what the defines switch on: a build for fewer lights, no fog or no
// texture runs the same sums as the all-features build with those switched off by uniforms.
const char* kMeshFragment = R"(
#ifdef ALL_FEATURES
uniform int uUseTex;
uniform int uLit;
uniform int uLightCount;
uniform int uFogMode;
#define TEXTURED_ON (uUseTex != 0)
#define LIT_ON (uLit != 0)
#define LIGHT_COUNT uLightCount
#define FOG uFogMode
#define SHADOWED 0
#define GLOW 0
#define REFLECTIVE 0
#else
#define TEXTURED_ON (TEXTURED != 0)
#define LIT_ON (LIT != 0)
#define LIGHT_COUNT MAX_LIGHTS
#define FOG FOG_MODE
#endif
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uSpecColor;
uniform sampler2D uTex;
uniform vec4 uTexST;
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
#if MAX_LIGHTS > 0
uniform vec3 uLightPos[MAX_LIGHTS];
uniform vec3 uLightColor[MAX_LIGHTS];
uniform float uLightRange[MAX_LIGHTS];
uniform vec3 uLightDir[MAX_LIGHTS];
uniform float uLightCos[MAX_LIGHTS];
#endif
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
#if SHADOWED
// Texture space of the sun's depth map; the compare filters 2 x 2 texels, which softens the edge
// over a texel (four taps for a 3 x 3 edge cost the city frame 15 % more).
uniform sampler2DShadow uShadowMap;
in vec3 vShadow;
float SunLight() {
  vec3 p = vShadow;
  vec2 edge = abs(p.xy * 2.0 - 1.0);
  float outside = smoothstep(0.85, 1.0, max(edge.x, edge.y));
  if (outside >= 1.0 || p.z >= 1.0) return 1.0;
  return mix(texture(uShadowMap, p), 1.0, outside);
}
#endif
#if REFLECTIVE
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform float uReflectivity;
#endif
#if GLOW
uniform float uGlow;
#endif
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
#if GLOW
  vec4 texel = texture(uTex, vUV * uTexST.xy + uTexST.zw);
  base *= texel;
#else
  if (TEXTURED_ON) base *= texture(uTex, vUV * uTexST.xy + uTexST.zw);
#endif
  vec3 rgb = base.rgb;
  if (LIT_ON) {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCamPos - vWorld);
    vec3 light = uAmbient;
    vec3 spec = vec3(0.0);
#if SHADOWED
    vec3 sun = uSunColor * SunLight();
#else
    vec3 sun = uSunColor;
#endif
    float ndl = max(dot(n, -uSunDir), 0.0);
    light += sun * ndl;
    if (ndl > 0.0) spec += uSpecColor * sun * pow(max(dot(n, normalize(toEye - uSunDir)), 0.0), 32.0);
#if MAX_LIGHTS > 0
    for (int i = 0; i < LIGHT_COUNT; ++i) {
      vec3 d = uLightPos[i] - vWorld;
      float dist = length(d);
      vec3 l = d / max(dist, 1e-4);
      float att = clamp(1.0 - dist / uLightRange[i], 0.0, 1.0);
      att *= att;
#ifdef ALL_FEATURES
      if (uLightCos[i] > -1.5) {
        float c = dot(-l, uLightDir[i]);
        att *= smoothstep(uLightCos[i], mix(uLightCos[i], 1.0, 0.2), c);
      }
#else
      // A point light's cone value lies below every cosine, so its factor is exactly 1: no
      // branch, which the rasteriser would run both sides of anyway.
      att *= smoothstep(uLightCos[i], mix(uLightCos[i], 1.0, 0.2), dot(-l, uLightDir[i]));
#endif
      light += uLightColor[i] * max(dot(n, l), 0.0) * att;
    }
#endif
    rgb = rgb * light + spec;
#if REFLECTIVE
    // The sky's gradient in the mirrored direction, more of it at grazing angles (Schlick),
    // and the sun's sharp highlight.
    vec3 r = reflect(-toEye, n);
    vec3 sky = mix(uSkyHorizon, uSkyZenith, sqrt(max(r.y, 0.0)));
    float f = uReflectivity + (1.0 - uReflectivity) * pow(1.0 - max(dot(n, toEye), 0.0), 5.0);
    f *= min(1.0, uReflectivity * 4.0);
    rgb = mix(rgb, sky, f) + sun * (f * pow(max(dot(r, -uSunDir), 0.0), 400.0));
#endif
  }
  rgb += uEmission;
#if GLOW
  rgb += texel.rgb * ((1.0 - texel.a) * uGlow);
  base.a = 1.0;
#endif
  if (FOG != 0) {
    float z = length(vWorld - uCamPos);
    float f = 1.0;
    if (FOG == 1) f = clamp((uFogParams.z - z) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    else if (FOG == 2) f = exp(-uFogParams.x * z);
    else f = exp(-(uFogParams.x * z) * (uFogParams.x * z));
    rgb = mix(uFogColor, rgb, f);
  }
  fragColor = vec4(rgb, base.a);
}
)";

// The sun's depth map: depth only, both faces (thin and open casters still cast).
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 aModel;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() {
#if INSTANCED
  gl_Position = uViewProj * (aModel * vec4(aPos, 1.0));
#else
  gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
#endif
}
)";

// Empty on purpose: the depth value comes from gl_Position without any fragment output.
const char* kDepthFragment = R"(
void main() {}
)";

// Drawn after the opaque meshes at the far plane, so the depth test keeps it to the pixels
// nothing covers.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Zenith to horizon above, horizon to ground below; with fog the horizon band and everything
// below it take the fog's colour (so fogged far meshes meet the sky without a seam) and the sun
// shows as a disc with a glow around it.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec4 uHaze;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCamPos);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(dir.y)) : mix(uHorizon, uGround, min(1.0, -dir.y * 6.0));
  // Below the horizon only fog is seen through: whatever lies there beyond the fog is not drawn.
  c = mix(c, uHaze.rgb, uHaze.a * (dir.y < 0.0 ? 1.0 : 1.0 - smoothstep(0.0, 0.25, dir.y)));
  float toSun = max(dot(dir, -uSunDir), 0.0);
  c += uSunColor * (smoothstep(0.9994, 0.9997, toSun) * 4.0 + pow(toSun, 64.0) * 0.35);
  fragColor = vec4(c, 1.0);
}
)";

// A failed compile is logged, and the shader is returned all the same; linking then fails and logs
// as well, but the caller still gets a name.
GLuint Compile(GLenum type, const std::string& source) {
  GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error("Shader does not compile: {}", log);
  }
  return s;
}

// Returns the program's name whether or not it linked, so a nonzero result does not mean that the
// program can draw.
GLuint Link(const std::string& vs, const std::string& fs) {
  GLuint p = glCreateProgram();
  GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    Log::Error("Shader program does not link: {}", log);
  }
  // An attached shader is only marked for deletion here; GL frees it when the program that holds
  // it is deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  return p;
}

GlPrograms::MeshUniforms Locations(GLuint program) {
  // Uniforms a build leaves out read -1, which GL ignores when set.
  auto loc = [&](const char* name) { return glGetUniformLocation(program, name); };
  // The values fill the struct by position, so this list must keep the order of the fields in
  // MeshUniforms. A name put in the middle without a matching field there would shift each
  // location after it.
  return {loc("uModel"),        loc("uNormalMatrix"), loc("uViewProj"),  loc("uColor"),
          loc("uEmission"),     loc("uSpecColor"),    loc("uTex"),       loc("uUseTex"),
          loc("uTexST"),        loc("uLit"),          loc("uAmbient"),   loc("uSunDir"),
          loc("uSunColor"),     loc("uLightCount"),   loc("uLightPos"),  loc("uLightColor"),
          loc("uLightRange"),   loc("uLightDir"),     loc("uLightCos"),  loc("uCamPos"),
          loc("uFogMode"),      loc("uFogColor"),     loc("uFogParams"), loc("uInstanced"),
          loc("uShadowMatrix"), loc("uShadowMap"),    loc("uSkyZenith"), loc("uSkyHorizon"),
          loc("uReflectivity"), loc("uGlow")};
}

}  // namespace

void GlPrograms::Init() {
  // The sky needs no vertex data: vertex ids 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one
  // triangle that covers the whole -1 to 1 square.
  sky_ = Link(kSkyVertex, kSkyFragment);
  auto skyLoc = [&](const char* name) { return glGetUniformLocation(sky_, name); };
  skyU_ = {skyLoc("uInvViewProj"), skyLoc("uCamPos"), skyLoc("uZenith"),   skyLoc("uHorizon"),
           skyLoc("uGround"),      skyLoc("uSunDir"), skyLoc("uSunColor"), skyLoc("uHaze")};
  // The index is the instancing flag: depth_[0] takes its matrix from uModel and depth_[1] from
  // the instance attribute. The second has no uModel, so its model location is -1.
  for (int instanced = 0; instanced < 2; ++instanced) {
    const std::string defines = instanced ? "#define INSTANCED 1\n" : "#define INSTANCED 0\n";
    DepthProgram& d = depth_[instanced];
    d.id = Link(kVersion + defines + kDepthVertex, kVersion + defines + kDepthFragment);
    d.model = glGetUniformLocation(d.id, "uModel");
    d.viewProj = glGetUniformLocation(d.id, "uViewProj");
  }
  // A core profile context refuses to draw with no vertex array bound, even when the shader reads
  // no attributes, as with the sky.
  glGenVertexArrays(1, &emptyVao_);
}

// The key is used as an index with no range check, so it has to be one that ShaderVariant made.
GlPrograms::MeshProgram& GlPrograms::Mesh(int key) {
  return Build(mesh_[key], key, kMeshVertex);
}

// The same key names a separate slot here, so a skinned and a plain build of one variant exist
// side by side; they share the fragment source and differ in the vertex stage.
GlPrograms::MeshProgram& GlPrograms::SkinnedMesh(int key) {
  return Build(skinned_[key], key, GlSkinnedDraw::VertexShader());
}

GlPrograms::MeshProgram& GlPrograms::Build(MeshProgram& p, int key, const char* vertex) {
  // A nonzero id marks the slot as done. The first draw with a new key therefore pays for
  // compiling and linking, and a build that failed to link is logged once and not tried again.
  if (p.id) return p;
  // The key alone brings back the whole variant, so nothing else about the material needs to be
  // passed down. Both stages get the same defines, which keeps outputs such as vShadow matched
  // with the inputs that read them.
  const std::string defines = ShaderVariant::FromKey(key).Defines();
  p.id = Link(std::string(kVersion) + defines + vertex,
              std::string(kVersion) + defines + kMeshFragment);
  p.u = Locations(p.id);
  // GlMeshShading raises its stamp before a camera's first draw, so 0 reads as stale and the scene
  // values are sent.
  p.sceneStamp = 0;
  // Matches GL, which starts uniforms at zero when a program links; the first instanced draw then
  // sees a difference and sends 1.
  p.instanced = 0;
  // glUniform calls write to the current program, so this one must be current for the sampler
  // setup below. It stays current afterwards, so a caller binds its program after asking for it,
  // not before.
  glUseProgram(p.id);
  glUniform1i(p.u.tex, 0);
  const GLuint palettes = glGetUniformBlockIndex(p.id, "Palettes");
  // The plain mesh sources have no such block and skip this. The binding is set from here because
  // GLSL 3.30 has no layout qualifier for it.
  if (palettes != GL_INVALID_INDEX)
    glUniformBlockBinding(p.id, palettes, GlSkinnedDraw::kPaletteBinding);
  // Samplers start at unit 0, where the colour texture is. GL rejects a draw in which samplers of
  // different types share a unit, so the depth map's shadow sampler needs its own.
  glUniform1i(p.u.shadowMap, kShadowUnit);
  return p;
}

// Counts mesh slots that hold a program name, which includes builds that failed to link; the sky
// and depth programs are left out.
int GlPrograms::CompiledCount() const {
  int n = 0;
  for (const MeshProgram& p : mesh_) n += p.id ? 1 : 0;
  for (const MeshProgram& p : skinned_) n += p.id ? 1 : 0;
  return n;
}

void GlPrograms::Release() {
  for (auto* set : {&mesh_, &skinned_}) {
    for (MeshProgram& p : *set) {
      if (p.id) glDeleteProgram(p.id);
      // Clearing the slot brings its id back to 0, so a later request for the key builds the
      // program anew instead of returning a deleted one.
      p = MeshProgram();
    }
  }
  glDeleteProgram(sky_);
  for (DepthProgram& d : depth_) {
    // GL ignores a delete of name 0, so no check is needed for a program that was not created.
    glDeleteProgram(d.id);
    d = DepthProgram();
  }
  glDeleteVertexArrays(1, &emptyVao_);
}

}  // namespace wh
