#include "platform/render/gl/GlPrograms.h"

#include "platform/core/Log.h"
#include "platform/render/LightChoice.h"

namespace wh {
namespace {

static_assert(LightChoice::kMaxLights == 8, "the mesh shader's light arrays hold 8 lights");

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(uNormalMatrix) * aNormal;
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uSpecColor;
uniform sampler2D uTex;
uniform int uUseTex;
uniform vec4 uTexST;
uniform int uLit;
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uLightCount;
uniform vec3 uLightPos[8];
uniform vec3 uLightColor[8];
uniform float uLightRange[8];
uniform vec3 uLightDir[8];
uniform float uLightCos[8];
uniform vec3 uCamPos;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor;
  if (uUseTex != 0) base *= texture(uTex, vUV * uTexST.xy + uTexST.zw);
  vec3 rgb = base.rgb;
  if (uLit != 0) {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCamPos - vWorld);
    vec3 light = uAmbient;
    vec3 spec = vec3(0.0);
    float ndl = max(dot(n, -uSunDir), 0.0);
    light += uSunColor * ndl;
    if (ndl > 0.0) spec += uSpecColor * uSunColor * pow(max(dot(n, normalize(toEye - uSunDir)), 0.0), 32.0);
    for (int i = 0; i < uLightCount; ++i) {
      vec3 d = uLightPos[i] - vWorld;
      float dist = length(d);
      vec3 l = d / max(dist, 1e-4);
      float att = clamp(1.0 - dist / uLightRange[i], 0.0, 1.0);
      att *= att;
      if (uLightCos[i] > -1.5) {
        float c = dot(-l, uLightDir[i]);
        att *= smoothstep(uLightCos[i], mix(uLightCos[i], 1.0, 0.2), c);
      }
      light += uLightColor[i] * max(dot(n, l), 0.0) * att;
    }
    rgb = rgb * light + spec;
  }
  rgb += uEmission;
  if (uFogMode != 0) {
    float z = length(vWorld - uCamPos);
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFogParams.z - z) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.x * z);
    else f = exp(-(uFogParams.x * z) * (uFogParams.x * z));
    rgb = mix(uFogColor, rgb, f);
  }
  fragColor = vec4(rgb, base.a);
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.999, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCamPos);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(dir.y)) : mix(uHorizon, uGround, min(1.0, -dir.y * 6.0));
  fragColor = vec4(c, 1.0);
}
)";

GLuint Compile(GLenum type, const char* source) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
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

GLuint Link(const char* vs, const char* fs) {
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
  glDeleteShader(v);
  glDeleteShader(f);
  return p;
}

}  // namespace

void GlPrograms::Init() {
  mesh = Link(kMeshVertex, kMeshFragment);
  sky = Link(kSkyVertex, kSkyFragment);
  auto loc = [&](const char* name) { return glGetUniformLocation(mesh, name); };
  u = {loc("uModel"),      loc("uNormalMatrix"), loc("uViewProj"), loc("uColor"),
       loc("uEmission"),   loc("uSpecColor"),    loc("uTex"),      loc("uUseTex"),
       loc("uTexST"),      loc("uLit"),          loc("uAmbient"),  loc("uSunDir"),
       loc("uSunColor"),   loc("uLightCount"),   loc("uLightPos"), loc("uLightColor"),
       loc("uLightRange"), loc("uLightDir"),     loc("uLightCos"), loc("uCamPos"),
       loc("uFogMode"),    loc("uFogColor"),     loc("uFogParams")};
  auto skyLoc = [&](const char* name) { return glGetUniformLocation(sky, name); };
  skyU = {skyLoc("uInvViewProj"), skyLoc("uCamPos"), skyLoc("uZenith"), skyLoc("uHorizon"),
          skyLoc("uGround")};
  glGenVertexArrays(1, &emptyVao);
}

void GlPrograms::Release() {
  glDeleteProgram(mesh);
  glDeleteProgram(sky);
  glDeleteVertexArrays(1, &emptyVao);
}

}  // namespace wh
