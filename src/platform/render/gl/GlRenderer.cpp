// OpenGL drawing of cameras, meshes, lines, particles and flares. GPU copies of meshes,
// textures and render targets are cached by object and dropped once the object is gone.
#include "platform/render/gl/GlRenderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture2D.h"

namespace wh {
namespace {

constexpr int kMaxLights = 8;
constexpr float kDegToRad = 0.017453292f;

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

// One vertex of the streamed geometry (lines, particles, flares).
struct StreamVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

struct GpuMesh {
  std::weak_ptr<Mesh> source;
  uint64_t version = 0;
  GLuint vao = 0, vbo[4] = {}, ebo = 0;
  GLsizei indexCount = 0;
};

struct GpuTexture {
  std::weak_ptr<Texture2D> source;
  uint64_t version = 0;
  GLuint id = 0;
};

struct GpuTarget {
  std::weak_ptr<RenderTexture> source;
  GLuint fbo = 0, color = 0, depth = 0;
};

struct DrawItem {
  MeshRenderer* renderer;
  Mesh* mesh;
  std::shared_ptr<Mesh> owner;
  Material* material;
  float distance;
};

}  // namespace

struct GlRenderer::Impl {
  GLuint meshProgram = 0, skyProgram = 0, emptyVao = 0;
  GLuint streamVao = 0, streamVbo = 0;
  struct {
    GLint model, normalMatrix, viewProj, color, emission, specColor, tex, useTex, texST, lit,
        ambient, sunDir, sunColor, lightCount, lightPos, lightColor, lightRange, lightDir, lightCos,
        camPos, fogMode, fogColor, fogParams;
  } u{};
  struct {
    GLint invViewProj, camPos, zenith, horizon, ground;
  } sky{};
  GLuint whiteTexture = 0;
  std::shared_ptr<Texture2D> softDisc = Texture2D::SoftDisc(64);
  std::shared_ptr<Material> defaultMaterial =
      std::make_shared<Material>(Color(0.8f, 0.8f, 0.8f, 1.0f), "Default");
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<const Texture2D*, GpuTexture> textures;
  std::unordered_map<const RenderTexture*, GpuTarget> targets;
  std::vector<StreamVertex> stream;
  std::vector<DrawItem> opaque, transparent;
  int drawableWidth = 1, drawableHeight = 1;
  int frame = 0;
  bool shutDown = false;
  Stats stats;

  void Init();
  void Sweep();
  GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
  GLuint TextureFor(const std::shared_ptr<Texture2D>& texture);
  GpuTarget* TargetFor(const std::shared_ptr<RenderTexture>& rt);
  void RenderCamera(RenderWorld& world, Camera& camera);
  void SetMaterial(const Material& m);
  void DrawStream(GLenum mode);
};

void GlRenderer::Impl::Init() {
  meshProgram = Link(kMeshVertex, kMeshFragment);
  skyProgram = Link(kSkyVertex, kSkyFragment);
  auto loc = [&](const char* name) { return glGetUniformLocation(meshProgram, name); };
  u = {loc("uModel"),      loc("uNormalMatrix"), loc("uViewProj"), loc("uColor"),
       loc("uEmission"),   loc("uSpecColor"),    loc("uTex"),      loc("uUseTex"),
       loc("uTexST"),      loc("uLit"),          loc("uAmbient"),  loc("uSunDir"),
       loc("uSunColor"),   loc("uLightCount"),   loc("uLightPos"), loc("uLightColor"),
       loc("uLightRange"), loc("uLightDir"),     loc("uLightCos"), loc("uCamPos"),
       loc("uFogMode"),    loc("uFogColor"),     loc("uFogParams")};
  auto skyLoc = [&](const char* name) { return glGetUniformLocation(skyProgram, name); };
  sky = {skyLoc("uInvViewProj"), skyLoc("uCamPos"), skyLoc("uZenith"), skyLoc("uHorizon"),
         skyLoc("uGround")};
  glGenVertexArrays(1, &emptyVao);

  glGenVertexArrays(1, &streamVao);
  glGenBuffers(1, &streamVbo);
  glBindVertexArray(streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StreamVertex), reinterpret_cast<void*>(0));
  glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(StreamVertex),
                        reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  stream.reserve(4096);
}

GpuMesh* GlRenderer::Impl::Upload(const std::shared_ptr<Mesh>& mesh) {
  GpuMesh& g = meshes[mesh.get()];
  // A new mesh at the address of a freed one must not reuse its buffers' contents.
  if (g.source.lock() != mesh) {
    g.source = mesh;
    g.version = 0;
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(4, g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  if (g.version == mesh->Version()) return &g;
  g.version = mesh->Version();
  const size_t n = mesh->VertexCount();
  const GLenum usage = mesh->IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  glBindVertexArray(g.vao);
  auto attribute = [&](int index, int size, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo[index]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, 0, nullptr);
  };
  attribute(0, 3, mesh->Vertices().data(), n * sizeof(Vector3));
  // Missing arrays get defaults so every mesh uses one vertex layout.
  if (mesh->Normals().size() == n) {
    attribute(1, 3, mesh->Normals().data(), n * sizeof(Vector3));
  } else {
    std::vector<Vector3> up(n, Vector3::Up());
    attribute(1, 3, up.data(), n * sizeof(Vector3));
  }
  if (mesh->UVs().size() == n) {
    attribute(2, 2, mesh->UVs().data(), n * sizeof(Vector2));
  } else {
    std::vector<Vector2> zero(n);
    attribute(2, 2, zero.data(), n * sizeof(Vector2));
  }
  if (mesh->Colors().size() == n) {
    attribute(3, 4, mesh->Colors().data(), n * sizeof(Color));
  } else {
    std::vector<Color> white(n, Color::White());
    attribute(3, 4, white.data(), n * sizeof(Color));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh->Triangles().size() * sizeof(uint32_t)),
               mesh->Triangles().data(), usage);
  g.indexCount = static_cast<GLsizei>(mesh->Triangles().size());
  glBindVertexArray(0);
  return &g;
}

GLuint GlRenderer::Impl::TextureFor(const std::shared_ptr<Texture2D>& texture) {
  if (!texture) return whiteTexture;
  GpuTexture& g = textures[texture.get()];
  if (g.source.lock() != texture) {
    g.source = texture;
    g.version = 0;
  }
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  if (g.version != texture->Version()) {
    g.version = texture->Version();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->Pixels().data());
    const bool point = texture->filter == Texture2D::Filter::Point;
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture->wrap == Texture2D::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }
  return g.id;
}

GpuTarget* GlRenderer::Impl::TargetFor(const std::shared_ptr<RenderTexture>& rt) {
  GpuTarget& g = targets[rt.get()];
  if (g.source.lock() == rt && g.fbo) return &g;
  g.source = rt;
  if (!g.fbo) {
    glGenFramebuffers(1, &g.fbo);
    glGenTextures(1, &g.color);
    glGenRenderbuffers(1, &g.depth);
  }
  glBindTexture(GL_TEXTURE_2D, g.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt->Width(), rt->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt->Width(), rt->Height());
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Render texture {}x{} cannot be drawn into", rt->Width(), rt->Height());
  }
  rt->SetNativeTexture(g.color);
  return &g;
}

void GlRenderer::Impl::Sweep() {
  for (auto it = meshes.begin(); it != meshes.end();) {
    if (it->second.source.expired()) {
      glDeleteBuffers(4, it->second.vbo);
      glDeleteBuffers(1, &it->second.ebo);
      glDeleteVertexArrays(1, &it->second.vao);
      it = meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = targets.begin(); it != targets.end();) {
    if (it->second.source.expired()) {
      glDeleteFramebuffers(1, &it->second.fbo);
      glDeleteTextures(1, &it->second.color);
      glDeleteRenderbuffers(1, &it->second.depth);
      it = targets.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::Impl::SetMaterial(const Material& m) {
  glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform3f(u.emission, m.emissionColor.r, m.emissionColor.g, m.emissionColor.b);
  const Color spec =
      m.HasColor("_SpecColor") ? m.GetColor("_SpecColor") : Color(0.15f, 0.15f, 0.15f, 1.0f);
  glUniform3f(u.specColor, spec.r, spec.g, spec.b);
  glUniform1i(u.lit, m.lit ? 1 : 0);
  glActiveTexture(GL_TEXTURE0);
  if (m.mainTexture) {
    TextureFor(m.mainTexture);
    glUniform1i(u.useTex, 1);
  } else {
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glUniform1i(u.useTex, 0);
  }
  glUniform4f(u.texST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
              m.mainTextureOffset.y);
  switch (m.blendMode) {
    case Material::BlendMode::Opaque:
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      break;
    case Material::BlendMode::Transparent:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      break;
    case Material::BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glDepthMask(GL_FALSE);
      break;
  }
}

void GlRenderer::Impl::DrawStream(GLenum mode) {
  if (stream.empty()) return;
  glBindVertexArray(streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stream.size() * sizeof(StreamVertex)),
               stream.data(), GL_STREAM_DRAW);
  glDrawArrays(mode, 0, static_cast<GLsizei>(stream.size()));
  ++stats.drawCalls;
  stream.clear();
}

void GlRenderer::Impl::RenderCamera(RenderWorld& world, Camera& camera) {
  const RenderSettings& settings = world.Settings();
  int targetW = drawableWidth, targetH = drawableHeight;
  if (camera.targetTexture) {
    GpuTarget* target = TargetFor(camera.targetTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    targetW = camera.targetTexture->Width();
    targetH = camera.targetTexture->Height();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  const int vx = static_cast<int>(camera.rect.x * targetW),
            vy = static_cast<int>(camera.rect.y * targetH);
  const int vw = std::max(1, static_cast<int>(camera.rect.width * targetW));
  const int vh = std::max(1, static_cast<int>(camera.rect.height * targetH));
  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);

  // The camera's aspect comes from the screen size in the input state; a texture target
  // brings its own.
  const Matrix4x4 view = camera.ViewMatrix();
  const Matrix4x4 viewProj = camera.ProjectionMatrix() * view;
  const Vector3 eye = camera.transform->Position();
  ++stats.cameras;

  switch (camera.clearFlags) {
    case Camera::ClearFlags::Skybox: {
      glClear(GL_DEPTH_BUFFER_BIT);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_BLEND);
      glUseProgram(skyProgram);
      const Matrix4x4 inv = viewProj.Inverse();
      glUniformMatrix4fv(sky.invViewProj, 1, GL_FALSE, inv.data());
      glUniform3f(sky.camPos, eye.x, eye.y, eye.z);
      glUniform3f(sky.zenith, settings.skyZenithColor.r, settings.skyZenithColor.g,
                  settings.skyZenithColor.b);
      glUniform3f(sky.horizon, settings.skyHorizonColor.r, settings.skyHorizonColor.g,
                  settings.skyHorizonColor.b);
      glUniform3f(sky.ground, settings.skyGroundColor.r, settings.skyGroundColor.g,
                  settings.skyGroundColor.b);
      glBindVertexArray(emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++stats.drawCalls;
      break;
    }
    case Camera::ClearFlags::SolidColor:
      glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                   camera.backgroundColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::Nothing:
      break;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);

  glUseProgram(meshProgram);
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.data());
  glUniform3f(u.camPos, eye.x, eye.y, eye.z);
  glUniform1i(u.tex, 0);
  glUniform3f(u.ambient, settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
  Light* sun = world.Sun();
  if (sun && sun->IsActiveAndEnabled()) {
    const Vector3 d = sun->transform->Forward();
    const Color c = sun->color * sun->intensity;
    glUniform3f(u.sunDir, d.x, d.y, d.z);
    glUniform3f(u.sunColor, c.r, c.g, c.b);
  } else {
    glUniform3f(u.sunDir, 0.0f, -1.0f, 0.0f);
    glUniform3f(u.sunColor, 0.0f, 0.0f, 0.0f);
  }
  // The lights nearest to the camera that it could see.
  float lightPos[kMaxLights * 3], lightColor[kMaxLights * 3], lightDir[kMaxLights * 3];
  float lightRange[kMaxLights], lightCos[kMaxLights];
  struct Near {
    Light* light;
    float distance;
  };
  Near nearest[kMaxLights];
  int count = 0;
  for (Light* l : world.Lights()) {
    if (l->type == Light::Type::Directional || l->range <= 0.0f || !l->IsActiveAndEnabled())
      continue;
    const float d = Vector3::Distance(l->transform->Position(), eye) - l->range;
    if (count < kMaxLights) {
      nearest[count++] = {l, d};
    } else {
      int worst = 0;
      for (int i = 1; i < kMaxLights; ++i)
        if (nearest[i].distance > nearest[worst].distance) worst = i;
      if (d < nearest[worst].distance) nearest[worst] = {l, d};
    }
  }
  for (int i = 0; i < count; ++i) {
    const Light& l = *nearest[i].light;
    const Vector3 p = l.transform->Position(), f = l.transform->Forward();
    const Color c = l.color * l.intensity;
    lightPos[i * 3] = p.x, lightPos[i * 3 + 1] = p.y, lightPos[i * 3 + 2] = p.z;
    lightDir[i * 3] = f.x, lightDir[i * 3 + 1] = f.y, lightDir[i * 3 + 2] = f.z;
    lightColor[i * 3] = c.r, lightColor[i * 3 + 1] = c.g, lightColor[i * 3 + 2] = c.b;
    lightRange[i] = l.range;
    lightCos[i] = l.type == Light::Type::Spot ? std::cos(l.spotAngle * 0.5f * kDegToRad) : -2.0f;
  }
  glUniform1i(u.lightCount, count);
  if (count > 0) {
    glUniform3fv(u.lightPos, count, lightPos);
    glUniform3fv(u.lightColor, count, lightColor);
    glUniform3fv(u.lightDir, count, lightDir);
    glUniform1fv(u.lightRange, count, lightRange);
    glUniform1fv(u.lightCos, count, lightCos);
  }
  int fogMode = 0;
  if (settings.fog) {
    fogMode = settings.fogMode == RenderSettings::FogMode::Linear        ? 1
              : settings.fogMode == RenderSettings::FogMode::Exponential ? 2
                                                                         : 3;
  }
  glUniform1i(u.fogMode, fogMode);
  glUniform3f(u.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
  glUniform3f(u.fogParams, settings.fogDensity, settings.fogStartDistance, settings.fogEndDistance);

  // Sort out what this camera sees.
  opaque.clear();
  transparent.clear();
  std::vector<LineRenderer*> lines;
  for (Renderer* r : world.Renderers()) {
    if (!r->IsActiveAndEnabled()) continue;
    if (auto* line = dynamic_cast<LineRenderer*>(r)) {
      if (line->PositionCount() >= 2 &&
          camera.IsVisible(line->WorldBounds(), line->gameObject->layer))
        lines.push_back(line);
      continue;
    }
    auto* meshRenderer = dynamic_cast<MeshRenderer*>(r);
    auto* filter = meshRenderer ? meshRenderer->gameObject->GetComponent<MeshFilter>() : nullptr;
    if (!filter || !filter->mesh || filter->mesh->Triangles().empty()) continue;
    const Bounds bounds = meshRenderer->WorldBounds();
    if (!camera.IsVisible(bounds, meshRenderer->gameObject->layer)) continue;
    Material* m = meshRenderer->SharedMaterial().get();
    if (!m) m = defaultMaterial.get();
    const float distance = (bounds.center - eye).SqrMagnitude();
    (m->IsTransparent() ? transparent : opaque)
        .push_back({meshRenderer, filter->mesh.get(), filter->mesh, m, distance});
  }
  std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.material->renderQueue != b.material->renderQueue
               ? a.material->renderQueue < b.material->renderQueue
               : a.material < b.material;
  });
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) {
                     return a.material->renderQueue != b.material->renderQueue
                                ? a.material->renderQueue < b.material->renderQueue
                                : a.distance > b.distance;
                   });
  const Material* current = nullptr;
  auto drawMesh = [&](const DrawItem& item) {
    if (item.material != current) {
      SetMaterial(*item.material);
      current = item.material;
    }
    GpuMesh* g = Upload(item.owner);
    const Matrix4x4 model = item.renderer->transform->LocalToWorldMatrix();
    const Matrix4x4 normal = model.Inverse().Transpose();
    glUniformMatrix4fv(u.model, 1, GL_FALSE, model.data());
    glUniformMatrix4fv(u.normalMatrix, 1, GL_FALSE, normal.data());
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.meshesDrawn;
  };
  for (const DrawItem& item : opaque) drawMesh(item);
  for (const DrawItem& item : transparent) drawMesh(item);

  // Streamed geometry is already in world space.
  const Matrix4x4 identity = Matrix4x4::Identity();
  glUniformMatrix4fv(u.model, 1, GL_FALSE, identity.data());
  glUniformMatrix4fv(u.normalMatrix, 1, GL_FALSE, identity.data());
  const Vector3 camRight = camera.transform->Right(), camUp = camera.transform->Up();
  auto push = [&](const Vector3& p, float uu, float vv, const Color& c) {
    stream.push_back({p.x, p.y, p.z, uu, vv, c.r, c.g, c.b, c.a});
  };
  auto quad = [&](const Vector3& centre, float half, float rotationDeg, const Color& c) {
    const float s = std::sin(rotationDeg * kDegToRad), co = std::cos(rotationDeg * kDegToRad);
    const Vector3 r = (camRight * co + camUp * s) * half, up = (camUp * co - camRight * s) * half;
    const Vector3 a = centre - r - up, b = centre + r - up, cc = centre + r + up,
                  d = centre - r + up;
    push(a, 0, 0, c), push(b, 1, 0, c), push(cc, 1, 1, c);
    push(a, 0, 0, c), push(cc, 1, 1, c), push(d, 0, 1, c);
  };

  for (LineRenderer* line : lines) {
    Material m =
        line->SharedMaterial() ? *line->SharedMaterial() : Material(Color::White(), "Line");
    if (!line->SharedMaterial()) {
      m.lit = false;
      m.blendMode = Material::BlendMode::Transparent;
    }
    SetMaterial(m);
    current = nullptr;
    const int n = line->PositionCount();
    for (int i = 0; i < n; ++i) {
      const float t = n > 1 ? static_cast<float>(i) / (n - 1) : 0.0f;
      const Vector3 p = line->WorldPosition(i);
      const Vector3 next = line->WorldPosition(std::min(n - 1, i + 1)),
                    prev = line->WorldPosition(std::max(0, i - 1));
      Vector3 side = Vector3::Cross(next - prev, p - eye);
      side = side.SqrMagnitude() > 1e-12f ? side.Normalized() : camRight;
      const float half = Mathf::Lerp(line->startWidth, line->endWidth, t) * 0.5f;
      const Color c = Color::Lerp(line->startColor, line->endColor, t);
      push(p - side * half, 0, t, c);
      push(p + side * half, 1, t, c);
    }
    DrawStream(GL_TRIANGLE_STRIP);
  }

  for (ParticleSystem* ps : world.ParticleSystems()) {
    if (!ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) continue;
    const int layer = ps->gameObject->layer;
    if (layer < 0 || layer >= Layers::kCount || !(camera.cullingMask & (1u << layer))) continue;
    Material m;
    if (ps->material) {
      m = *ps->material;
    } else {
      m.lit = false;
      m.blendMode = Material::BlendMode::Transparent;
      m.mainTexture = softDisc;
    }
    SetMaterial(m);
    current = nullptr;
    for (const ParticleSystem::Particle& p : ps->Particles()) {
      quad(ps->WorldPosition(p), ps->CurrentSize(p) * 0.5f, p.rotation, ps->CurrentColor(p));
    }
    stats.particles += static_cast<int>(ps->ParticleCount());
    DrawStream(GL_TRIANGLES);
  }

  bool anyFlare = false;
  for (LensFlare* f : world.Flares()) {
    if (!f->IsActiveAndEnabled() || f->brightness <= 0.0f) continue;
    const int layer = f->gameObject->layer;
    if (layer < 0 || layer >= Layers::kCount || !(camera.cullingMask & (1u << layer))) continue;
    const Vector3 p = f->transform->Position();
    if (Vector3::Dot(p - eye, camera.transform->Forward()) <= camera.nearClipPlane) continue;
    quad(p, f->size * f->brightness, 0.0f, f->color * std::min(1.0f, f->brightness));
    anyFlare = true;
  }
  if (anyFlare) {
    Material m;
    m.lit = false;
    m.blendMode = Material::BlendMode::Additive;
    m.mainTexture = softDisc;
    SetMaterial(m);
    // Fog would hide the glow that should shine through it.
    glUniform1i(u.fogMode, 0);
    DrawStream(GL_TRIANGLES);
  }

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
  impl_->Init();
}

GlRenderer::~GlRenderer() {
  Shutdown();
}

void GlRenderer::Shutdown() {
  if (impl_->shutDown) return;
  impl_->shutDown = true;
  for (auto& [key, g] : impl_->meshes) {
    glDeleteBuffers(4, g.vbo);
    glDeleteBuffers(1, &g.ebo);
    glDeleteVertexArrays(1, &g.vao);
  }
  for (auto& [key, g] : impl_->textures) glDeleteTextures(1, &g.id);
  for (auto& [key, g] : impl_->targets) {
    glDeleteFramebuffers(1, &g.fbo);
    glDeleteTextures(1, &g.color);
    glDeleteRenderbuffers(1, &g.depth);
  }
  glDeleteProgram(impl_->meshProgram);
  glDeleteProgram(impl_->skyProgram);
}

void GlRenderer::SetDrawableSize(int width, int height) {
  impl_->drawableWidth = std::max(1, width);
  impl_->drawableHeight = std::max(1, height);
}

const GlRenderer::Stats& GlRenderer::LastFrame() const {
  return impl_->stats;
}

void GlRenderer::Draw() {
  Impl& r = *impl_;
  if (r.shutDown) return;
  r.stats = Stats();
  if (++r.frame % 120 == 0) r.Sweep();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, r.drawableWidth, r.drawableHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  RenderWorld* world = RenderWorld::Find();
  if (!world) return;
  std::vector<Camera*> cameras = Camera::AllCameras();
  // Texture targets first, so screen cameras (and the interface) can show them this frame.
  std::stable_partition(cameras.begin(), cameras.end(),
                        [](Camera* c) { return c->targetTexture != nullptr; });
  for (Camera* camera : cameras) r.RenderCamera(*world, *camera);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, r.drawableWidth, r.drawableHeight);
  glUseProgram(0);
}

}  // namespace wh
