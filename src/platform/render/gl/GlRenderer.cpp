// OpenGL drawing of cameras, meshes, lines, particles and flares, one pass after the other for
// each camera. Everything a frame needs is kept between frames (draw lists, fallback
// materials, the streamed vertices), so drawing a scene like the last one allocates nothing.
#include "platform/render/gl/GlRenderer.h"

#include <GL/glew.h>
#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/LightChoice.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/LodMesh.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderScale.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/ShaderFog.h"
#include "platform/render/SunShadowFit.h"
#include "platform/render/Texture2D.h"
#include "platform/render/gl/GlInstanceBuffer.h"
#include "platform/render/gl/GlMeshShading.h"
#include "platform/render/gl/GlPrograms.h"
#include "platform/render/gl/GlResourceCache.h"
#include "platform/render/gl/GlSceneTarget.h"
#include "platform/render/gl/GlShadowMap.h"
#include "platform/render/gl/GlSkinnedDraw.h"
#include "platform/render/gl/GlStreamBatch.h"

namespace wh {
namespace {

// One mesh a camera sees, with the camera's lights that reach it and the shader build that
// draws it. `order` is the position in the renderer list, so sorting keeps equal items in list
// order without a stable sort's scratch buffer.
struct DrawItem {
  MeshRenderer* renderer;
  const std::shared_ptr<Mesh>* mesh;
  Material* material;
  float distance;
  // Squared distance from the eye to the nearest point of the box (0 inside).
  float nearest;
  int order;
  uint32_t lights;
  int variant;
  // The model matrix turns the mesh inside out (an odd number of negative scales), which turns
  // its winding round too.
  bool mirrored;
};

// Opaque items drawn in one go: one item, or copies of one mesh in one instanced draw. Runs go
// front to back, so the depth test spares the rasteriser the hidden pixels.
struct DrawRun {
  size_t first, end;
  int queue;
  float nearest;
};

// What the passes of one camera share.
struct View {
  Camera* camera;
  Matrix4x4 viewProj;
  Vector3 eye, right, up, forward;
  // The sun's depth map for this camera, when it casts shadows.
  bool shadowed = false;
  SunShadowFit shadow;
};

// Which faces a draw skips.
enum CullState { kCullUnknown, kCullNone, kCullBack, kCullFront };

// The sun's depth map: texels a side, and how far towards the sun casters may stand beyond the
// covered ground (a 40 m block under a low sun).
constexpr int kShadowMapSize = 1024;
constexpr float kShadowCasterReach = 150.0f;

bool SeesLayer(const Camera& camera, int layer) {
  return layer >= 0 && layer < Layers::kCount && (camera.cullingMask & (1u << layer));
}

Material Unlit(Material::BlendMode blend, std::shared_ptr<Texture2D> texture, Material m) {
  m.lit = false;
  m.blendMode = blend;
  m.mainTexture = std::move(texture);
  return m;
}

}  // namespace

struct GlRenderer::Impl {
  GlPrograms programs;
  GlResourceCache cache;
  GlStreamBatch stream;
  GlInstanceBuffer instances;
  GlSkinnedDraw skinned;
  bool instancing = true;
  GlMeshShading shading{programs, cache};
  GlSceneTarget sceneTarget;
  GlShadowMap shadowMap;
  bool shadows = true;
  CullState cullState = kCullUnknown;
  float renderScale = 1.0f;
  // Where screen cameras draw this frame: the window's size, or the scaled target's.
  int screenWidth = 1, screenHeight = 1;
  std::shared_ptr<Texture2D> softDisc = Texture2D::SoftDisc(64);
  std::shared_ptr<Material> defaultMaterial =
      std::make_shared<Material>(Color(0.8f, 0.8f, 0.8f, 1.0f), "Default");
  // For lines, particles and flares that bring no material of their own.
  Material lineMaterial =
      Unlit(Material::BlendMode::Transparent, nullptr, Material(Color::White(), "Line"));
  Material particleMaterial = Unlit(Material::BlendMode::Transparent, softDisc, Material());
  Material flareMaterial = Unlit(Material::BlendMode::Additive, softDisc, Material());
  std::vector<Camera*> cameras;
  std::vector<DrawItem> opaque, transparent, casters;
  std::vector<DrawRun> opaqueRuns;
  std::vector<LineRenderer*> lines;
  int drawableWidth = 1, drawableHeight = 1;
  int frame = 0;
  bool shutDown = false;
  Stats stats;

  void Init();
  bool Scaled() const { return screenWidth != drawableWidth || screenHeight != drawableHeight; }
  void BindScreen();
  void OrderCameras(const RenderWorld& world);
  void RenderCamera(const RenderWorld& world, Camera& camera);
  View BeginView(Camera& camera, const RenderWorld& world);
  bool CastsShadows(const Camera& camera, const RenderWorld& world) const;
  void DrawShadowMap(View& view, const RenderWorld& world);
  void DrawCasters(const Matrix4x4& lightViewProj);
  void SetCulling(const DrawItem& item, const GlResourceCache::GpuMesh& g);
  void Clear(const Camera& camera);
  void DrawSky(const View& view, const RenderSettings& settings);
  void SetSceneUniforms(const View& view, const RenderWorld& world);
  void CollectVisible(const View& view, const RenderWorld& world);
  void OrderOpaqueRuns();
  void DrawOpaque();
  void DrawSkinned(const View& view, const RenderWorld& world);
  void DrawMeshes(const std::vector<DrawItem>& items, size_t first, size_t end);
  size_t SameDrawRun(const std::vector<DrawItem>& items, size_t first) const;
  void DrawInstanced(const std::vector<DrawItem>& items, size_t first, size_t end);
  void DrawLines(const View& view);
  void DrawParticles(const View& view, const RenderWorld& world);
  void DrawFlares(const View& view, const RenderWorld& world);
  void UseStreamMaterial(const Material& m, bool fogged = true);
  void DrawStream(GLenum mode);
};

void GlRenderer::Impl::Init() {
  programs.Init();
  stream.Init();
  instances.Init();
  skinned.Init();
  cache.Init();
}

void GlRenderer::Impl::BindScreen() {
  if (Scaled()) {
    sceneTarget.Bind(screenWidth, screenHeight);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

// Texture targets first, so screen cameras (and the interface) can show them this frame; then
// by depth, keeping the list order for equal depths.
void GlRenderer::Impl::OrderCameras(const RenderWorld& world) {
  cameras.clear();
  for (Camera* c : world.Cameras())
    if (c->IsActiveAndEnabled()) cameras.push_back(c);
  auto before = [](const Camera* a, const Camera* b) {
    const bool aTarget = a->targetTexture != nullptr, bTarget = b->targetTexture != nullptr;
    return aTarget != bTarget ? aTarget : a->depth < b->depth;
  };
  // Insertion sort: a handful of cameras, stable, and no scratch buffer.
  for (size_t i = 1; i < cameras.size(); ++i)
    for (size_t j = i; j > 0 && before(cameras[j], cameras[j - 1]); --j)
      std::swap(cameras[j], cameras[j - 1]);
}

void GlRenderer::Impl::RenderCamera(const RenderWorld& world, Camera& camera) {
  const View view = BeginView(camera, world);
  Clear(camera);
  const bool sky = camera.clearFlags == Camera::ClearFlags::Skybox;
  // The all-features reference draws as the renderer used to: the sky first, under everything.
  const bool skyFirst = shading.AllFeatures();
  if (sky && skyFirst) DrawSky(view, world.Settings());
  SetSceneUniforms(view, world);
  CollectVisible(view, world);
  // Figures first: they mostly stand in front of the ground and walls they would overdraw.
  DrawSkinned(view, world);
  DrawOpaque();
  // Only the pixels no opaque mesh covers still hold the cleared far depth.
  if (sky && !skyFirst) DrawSky(view, world.Settings());
  DrawMeshes(transparent, 0, transparent.size());
  stream.SetBillboardAxes(view.right, view.up);
  DrawLines(view);
  DrawParticles(view, world);
  DrawFlares(view, world);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

View GlRenderer::Impl::BeginView(Camera& camera, const RenderWorld& world) {
  // The camera's aspect comes from the screen size in the input state; a texture target
  // brings its own.
  const Transform& t = *camera.transform;
  View view;
  view.camera = &camera;
  view.viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
  view.eye = t.Position();
  view.right = t.Right();
  view.up = t.Up();
  view.forward = t.Forward();
  if (CastsShadows(camera, world)) DrawShadowMap(view, world);

  int targetW = 0, targetH = 0;
  if (camera.targetTexture) {
    glBindFramebuffer(GL_FRAMEBUFFER, cache.TargetFor(camera.targetTexture)->fbo);
    targetW = camera.targetTexture->Width();
    targetH = camera.targetTexture->Height();
  } else {
    BindScreen();
    targetW = screenWidth;
    targetH = screenHeight;
  }
  const int vx = static_cast<int>(camera.rect.x * targetW),
            vy = static_cast<int>(camera.rect.y * targetH);
  const int vw = std::max(1, static_cast<int>(camera.rect.width * targetW));
  const int vh = std::max(1, static_cast<int>(camera.rect.height * targetH));
  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  ++stats.cameras;
  return view;
}

// By day, for the cameras that draw to the screen (maps and mirrors in textures go without,
// and so do cameras that ask to).
bool GlRenderer::Impl::CastsShadows(const Camera& camera, const RenderWorld& world) const {
  if (!shadows || shading.AllFeatures() || camera.targetTexture || !camera.sunShadows) return false;
  if (!world.Settings().sunShadows) return false;
  const Light* sun = world.Sun();
  return sun && sun->IsActiveAndEnabled() && sun->intensity > 0.0f;
}

// Every opaque mesh the camera's layers hold inside the map's box casts, drawn depth only and
// both faces, copies of one mesh in one instanced draw.
void GlRenderer::Impl::DrawShadowMap(View& v, const RenderWorld& world) {
  const View& view = v;
  const Camera& camera = *view.camera;
  v.shadow = SunShadowFit::Fit(view.eye, view.forward, world.Sun()->transform->Forward(),
                               world.Settings().shadowDistance, kShadowCasterReach, kShadowMapSize);
  v.shadowed = true;
  const Frustum box = Frustum::FromViewProjection(v.shadow.lightViewProj);
  casters.clear();
  for (Renderer* r : world.Renderers()) {
    auto* meshRenderer = dynamic_cast<MeshRenderer*>(r);
    if (!meshRenderer || !meshRenderer->IsActiveAndEnabled()) continue;
    if (!SeesLayer(camera, meshRenderer->gameObject->layer)) continue;
    Material* m = meshRenderer->SharedMaterial().get();
    if (m && m->IsTransparent()) continue;
    auto* filter = meshRenderer->gameObject->GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->Triangles().empty()) continue;
    const Bounds bounds = meshRenderer->WorldBounds();
    if (!meshRenderer->castShadows || !box.Intersects(bounds)) continue;
    const float groundWidth = 2.0f * std::min(bounds.extents.x, bounds.extents.z);
    if (bounds.extents.y < 0.025f && groundWidth > world.Settings().shadowDistance) continue;
    const auto* lod = meshRenderer->gameObject->GetComponent<LodMesh>();
    const std::shared_ptr<Mesh>& mesh = !lod ? filter->mesh
                                        : lod->far && lod->farCastsShadows
                                            ? lod->far
                                            : lod->Pick(filter->mesh, bounds.SqrDistance(view.eye));
    casters.push_back({meshRenderer, &mesh, m, 0.0f, 0.0f, 0, 0u, 0, false});
  }
  std::sort(casters.begin(), casters.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.mesh->get() < b.mesh->get(); });
  shadowMap.Bind(kShadowMapSize);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  cullState = kCullUnknown;
  // Pushed back a little so lit faces do not shadow themselves.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  DrawCasters(v.shadow.lightViewProj);
  glDisable(GL_POLYGON_OFFSET_FILL);
  shading.Unbind();
  shadowMap.BindTexture(GlPrograms::kShadowUnit);
}

void GlRenderer::Impl::DrawCasters(const Matrix4x4& lightViewProj) {
  for (size_t i = 0; i < casters.size();) {
    size_t end = i + 1;
    const Mesh* mesh = casters[i].mesh->get();
    if (instancing && !mesh->IsDynamic())
      while (end < casters.size() && casters[end].mesh->get() == mesh) ++end;
    GlResourceCache::GpuMesh* g = cache.MeshFor(*casters[i].mesh);
    const GlPrograms::DepthProgram& p = programs.Depth(end - i > 1);
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, lightViewProj.data());
    glBindVertexArray(g->vao);
    if (end - i > 1) {
      instances.Clear();
      for (size_t k = i; k < end; ++k)
        instances.Add(casters[k].renderer->transform->LocalToWorldMatrix());
      instances.UploadAndBind();
      glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                              instances.Count());
    } else {
      glUniformMatrix4fv(p.model, 1, GL_FALSE,
                         casters[i].renderer->transform->LocalToWorldMatrix().data());
      glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    ++stats.shadowDraws;
    stats.shadowTriangles += static_cast<long long>(g->indexCount / 3) * (end - i);
    i = end;
  }
}

// Opaque closed meshes skip the faces turned away from the eye; open meshes, double-sided
// materials and see-through ones (whose far side shows through) show both. The world is left-handed
// and the view flips z, so outward windings face the eye clockwise on the screen (GL's back faces);
// a mirroring model matrix turns that round.
void GlRenderer::Impl::SetCulling(const DrawItem& item, const GlResourceCache::GpuMesh& g) {
  // The all-features reference draws both faces of everything, as the renderer used to.
  CullState want = kCullNone;
  if (!shading.AllFeatures() && !item.material->doubleSided && !item.material->IsTransparent() &&
      g.closure != MeshClosure::Open)
    want = (g.closure == MeshClosure::Outward) != item.mirrored ? kCullFront : kCullBack;
  if (want == cullState) return;
  if (want == kCullNone) {
    glDisable(GL_CULL_FACE);
  } else {
    if (cullState == kCullNone || cullState == kCullUnknown) glEnable(GL_CULL_FACE);
    glCullFace(want == kCullBack ? GL_BACK : GL_FRONT);
  }
  cullState = want;
}

void GlRenderer::Impl::Clear(const Camera& camera) {
  switch (camera.clearFlags) {
    case Camera::ClearFlags::Skybox:
    case Camera::ClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case Camera::ClearFlags::SolidColor: {
      const Color& c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case Camera::ClearFlags::Nothing:
      break;
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  cullState = kCullUnknown;
}

// The sky's triangle lies on the far plane: drawn after the opaque meshes, the depth test
// leaves it only the uncovered pixels; drawn first (the reference), it fills every pixel.
void GlRenderer::Impl::DrawSky(const View& view, const RenderSettings& settings) {
  const bool first = shading.AllFeatures();
  if (first) glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  cullState = kCullNone;
  glUseProgram(programs.Sky());
  shading.Unbind();
  const GlPrograms::SkyUniforms& s = programs.SkyU();
  const Matrix4x4 inv = view.viewProj.Inverse();
  glUniformMatrix4fv(s.invViewProj, 1, GL_FALSE, inv.data());
  glUniform3f(s.camPos, view.eye.x, view.eye.y, view.eye.z);
  const Color &zenith = settings.skyZenithColor, &horizon = settings.skyHorizonColor,
              &ground = settings.skyGroundColor;
  glUniform3f(s.zenith, zenith.r, zenith.g, zenith.b);
  glUniform3f(s.horizon, horizon.r, horizon.g, horizon.b);
  glUniform3f(s.ground, ground.r, ground.g, ground.b);
  const Light* sun = RenderWorld::Find() ? RenderWorld::Find()->Sun() : nullptr;
  const bool sunUp = sun && sun->IsActiveAndEnabled();
  const Vector3 sunDir = sunUp ? sun->transform->Forward() : Vector3(0.0f, -1.0f, 0.0f);
  const Color sunColor = sunUp ? sun->color * sun->intensity : Color(0.0f, 0.0f, 0.0f, 0.0f);
  glUniform3f(s.sunDir, sunDir.x, sunDir.y, sunDir.z);
  glUniform3f(s.sunColor, sunColor.r, sunColor.g, sunColor.b);
  const Color& fog = settings.fogColor;
  glUniform4f(s.haze, fog.r, fog.g, fog.b, settings.fog ? 1.0f : 0.0f);
  glBindVertexArray(programs.EmptyVao());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

void GlRenderer::Impl::SetSceneUniforms(const View& view, const RenderWorld& world) {
  const RenderSettings& settings = world.Settings();
  GlMeshShading::Scene scene;
  scene.viewProj = view.viewProj;
  scene.eye = view.eye;
  scene.ambient = settings.ambientLight;
  Light* sun = world.Sun();
  if (sun && sun->IsActiveAndEnabled()) {
    scene.sunDir = sun->transform->Forward();
    scene.sunColor = sun->color * sun->intensity;
  } else {
    scene.sunDir = Vector3(0.0f, -1.0f, 0.0f);
    scene.sunColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
  }
  scene.fog = ShaderFog::From(settings);
  scene.shadowed = view.shadowed;
  scene.shadowToTexture = view.shadow.toTexture;
  scene.skyZenith = settings.skyZenithColor;
  scene.skyHorizon = settings.skyHorizonColor;
  shading.BeginCamera(scene, LightChoice::Nearest(world.Lights(), view.eye),
                      Frustum::FromViewProjection(view.viewProj));
}

// Sorts out what the camera sees: opaque meshes by queue and material (fewer switches),
// see-through ones by queue and back to front, and the lines.
void GlRenderer::Impl::CollectVisible(const View& view, const RenderWorld& world) {
  const Camera& camera = *view.camera;
  const float hidden = ShaderFog::From(world.Settings()).HiddenBeyond();
  const float fogHiddenSqr =
      shading.AllFeatures() ? std::numeric_limits<float>::infinity() : hidden * hidden;
  opaque.clear();
  transparent.clear();
  lines.clear();
  int order = 0;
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
    const float distance = (bounds.center - view.eye).SqrMagnitude();
    const float nearest = bounds.SqrDistance(view.eye);
    // Wholly inside the fog: the fog's colour alone would show, and the sky's horizon band
    // is that colour too.
    if (nearest > fogHiddenSqr) continue;
    const auto* lod = meshRenderer->gameObject->GetComponent<LodMesh>();
    const std::shared_ptr<Mesh>& mesh = lod ? lod->Pick(filter->mesh, nearest) : filter->mesh;
    const uint32_t reaching = m->lit ? shading.ReachMask(bounds) : 0u;
    const bool mirrored = meshRenderer->transform->LocalToWorldMatrix().Determinant() < 0.0f;
    (m->IsTransparent() ? transparent : opaque)
        .push_back({meshRenderer, &mesh, m, distance, nearest, order++, reaching,
                    shading.VariantKey(*m, reaching, true, false), mirrored});
  }
  stats.visibleObjects += static_cast<int>(opaque.size() + transparent.size() + lines.size());
  // Opaque meshes by queue, then shader build, material, lights and mesh: fewer switches, and
  // copies of one mesh next to each other for instancing.
  std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue != b.material->renderQueue)
      return a.material->renderQueue < b.material->renderQueue;
    if (a.variant != b.variant) return a.variant < b.variant;
    if (a.material != b.material) return a.material < b.material;
    if (a.lights != b.lights) return a.lights < b.lights;
    if (a.mesh->get() != b.mesh->get()) return a.mesh->get() < b.mesh->get();
    return a.order < b.order;
  });
  OrderOpaqueRuns();
  std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue != b.material->renderQueue)
      return a.material->renderQueue < b.material->renderQueue;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.order < b.order;
  });
}

// The sorted opaque items cut into runs, the runs ordered by queue and then front to back
// (ties keep the material order).
void GlRenderer::Impl::OrderOpaqueRuns() {
  opaqueRuns.clear();
  for (size_t i = 0; i < opaque.size();) {
    const size_t end = instancing ? SameDrawRun(opaque, i) : i + 1;
    float nearest = opaque[i].nearest;
    for (size_t k = i + 1; k < end; ++k) nearest = std::min(nearest, opaque[k].nearest);
    opaqueRuns.push_back({i, end, opaque[i].material->renderQueue, nearest});
    i = end;
  }
  std::sort(opaqueRuns.begin(), opaqueRuns.end(), [](const DrawRun& a, const DrawRun& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.nearest != b.nearest) return a.nearest < b.nearest;
    return a.first < b.first;
  });
}

void GlRenderer::Impl::DrawOpaque() {
  for (const DrawRun& run : opaqueRuns) {
    if (run.end - run.first > 1) {
      DrawInstanced(opaque, run.first, run.end);
    } else {
      DrawMeshes(opaque, run.first, run.end);
    }
  }
}

void GlRenderer::Impl::DrawSkinned(const View& view, const RenderWorld& world) {
  const GlSkinnedDraw::Counts c =
      skinned.Draw(world, *view.camera, view.eye, shading, cache, *defaultMaterial, instancing);
  stats.drawCalls += c.drawCalls;
  stats.instancedDraws += c.instancedDraws;
  stats.instances += c.instances;
  stats.meshesDrawn += c.visible;
  stats.visibleObjects += c.visible;
  stats.triangles += c.triangles;
}

// One draw per item.
void GlRenderer::Impl::DrawMeshes(const std::vector<DrawItem>& items, size_t first, size_t end) {
  for (size_t i = first; i < end; ++i) {
    const DrawItem& item = items[i];
    shading.Use(*item.material, item.lights);
    GlResourceCache::GpuMesh* g = cache.MeshFor(*item.mesh);
    SetCulling(item, *g);
    shading.SetModel(item.renderer->transform->LocalToWorldMatrix());
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    ++stats.meshesDrawn;
    stats.triangles += g->indexCount / 3;
  }
}

// The end of the run of items from `first` that one instanced draw can take: the same mesh,
// material and lights (the shader build follows from the last two). Streamed (dynamic) meshes
// are drawn one by one.
size_t GlRenderer::Impl::SameDrawRun(const std::vector<DrawItem>& items, size_t first) const {
  const DrawItem& a = items[first];
  if ((*a.mesh)->IsDynamic()) return first + 1;
  size_t end = first + 1;
  while (end < items.size() && items[end].mesh->get() == a.mesh->get() &&
         items[end].material == a.material && items[end].lights == a.lights &&
         items[end].mirrored == a.mirrored)
    ++end;
  return end;
}

void GlRenderer::Impl::DrawInstanced(const std::vector<DrawItem>& items, size_t first, size_t end) {
  const DrawItem& a = items[first];
  shading.Use(*a.material, a.lights, true, true);
  GlResourceCache::GpuMesh* g = cache.MeshFor(*a.mesh);
  SetCulling(a, *g);
  instances.Clear();
  for (size_t i = first; i < end; ++i)
    instances.Add(items[i].renderer->transform->LocalToWorldMatrix());
  glBindVertexArray(g->vao);
  instances.UploadAndBind();
  const int count = instances.Count();
  glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, count);
  ++stats.drawCalls;
  ++stats.instancedDraws;
  stats.instances += count;
  stats.meshesDrawn += count;
  stats.triangles += static_cast<long long>(g->indexCount / 3) * count;
}

// Each line is a strip of quads that turns its face to the eye.
void GlRenderer::Impl::DrawLines(const View& view) {
  for (LineRenderer* line : lines) {
    UseStreamMaterial(line->SharedMaterial() ? *line->SharedMaterial() : lineMaterial);
    const int n = line->PositionCount();
    for (int i = 0; i < n; ++i) {
      const float t = n > 1 ? static_cast<float>(i) / (n - 1) : 0.0f;
      const Vector3 p = line->WorldPosition(i);
      const Vector3 next = line->WorldPosition(std::min(n - 1, i + 1)),
                    prev = line->WorldPosition(std::max(0, i - 1));
      Vector3 side = Vector3::Cross(next - prev, p - view.eye);
      side = side.SqrMagnitude() > 1e-12f ? side.Normalized() : view.right;
      const float half = Mathf::Lerp(line->startWidth, line->endWidth, t) * 0.5f;
      const Color c = Color::Lerp(line->startColor, line->endColor, t);
      stream.Push(p - side * half, 0, t, c);
      stream.Push(p + side * half, 1, t, c);
    }
    DrawStream(GL_TRIANGLE_STRIP);
  }
}

void GlRenderer::Impl::DrawParticles(const View& view, const RenderWorld& world) {
  for (ParticleSystem* ps : world.ParticleSystems()) {
    if (!ps->IsActiveAndEnabled() || ps->ParticleCount() == 0) continue;
    if (!SeesLayer(*view.camera, ps->gameObject->layer)) continue;
    UseStreamMaterial(ps->material ? *ps->material : particleMaterial);
    const bool stretch = ps->renderMode == ParticleSystem::RenderMode::Stretch;
    for (const ParticleSystem::Particle& p : ps->Particles()) {
      const float half = ps->CurrentSize(p) * 0.5f;
      if (stretch)
        stream.Streak(ps->WorldPosition(p), ps->StretchAxis(p), half, view.eye,
                      ps->CurrentColor(p));
      else
        stream.Quad(ps->WorldPosition(p), half, p.rotation, ps->CurrentColor(p));
    }
    stats.particles += static_cast<int>(ps->ParticleCount());
    DrawStream(GL_TRIANGLES);
  }
}

void GlRenderer::Impl::DrawFlares(const View& view, const RenderWorld& world) {
  for (LensFlare* f : world.Flares()) {
    if (!f->IsActiveAndEnabled() || f->brightness <= 0.0f) continue;
    if (!SeesLayer(*view.camera, f->gameObject->layer)) continue;
    const Vector3 p = f->transform->Position();
    if (Vector3::Dot(p - view.eye, view.forward) <= view.camera->nearClipPlane) continue;
    stream.Quad(p, f->size * f->brightness, 0.0f, f->color * std::min(1.0f, f->brightness));
  }
  if (stream.Empty()) return;
  // Fog would hide the glow that should shine through it.
  UseStreamMaterial(flareMaterial, false);
  DrawStream(GL_TRIANGLES);
}

// Streamed geometry is already in world space; every light of the camera may reach it.
void GlRenderer::Impl::UseStreamMaterial(const Material& m, bool fogged) {
  if (cullState != kCullNone) glDisable(GL_CULL_FACE);
  cullState = kCullNone;
  shading.Use(m, m.lit ? shading.SeenLights() : 0u, fogged);
  shading.SetModel(Matrix4x4::Identity());
}

void GlRenderer::Impl::DrawStream(GLenum mode) {
  if (stream.Draw(mode)) ++stats.drawCalls;
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
  impl_->Init();
  RegisterCommands();
}

GlRenderer::~GlRenderer() {
  if (Engine* engine = Engine::CurrentOrNull()) {
    engine->GetConsole().Unregister("render.stats");
    engine->GetConsole().Unregister("render.instancing");
    engine->GetConsole().Unregister("render.shadows");
  }
  Shutdown();
}

void GlRenderer::RegisterCommands() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return;
  Console& console = engine->GetConsole();
  console.Register("render.stats", "draw calls, triangles and visible objects of the last frame",
                   [this](const std::vector<std::string>&) {
                     return ConsoleResult{true, StatsText()};
                   });
  console.Register("render.instancing", "on|off: draw repeated meshes in one instanced draw",
                   [this](const std::vector<std::string>& args) {
                     if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
                       return ConsoleResult{false, "render.instancing takes on or off"};
                     SetInstancing(args[0] == "on");
                     return ConsoleResult{true, std::string("instancing ") + args[0]};
                   });
  RegisterShadowCommand(console);
}

void GlRenderer::RegisterShadowCommand(Console& console) {
  console.Register("render.shadows", "on|off: the sun's shadows by day",
                   [this](const std::vector<std::string>& args) {
                     if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
                       return ConsoleResult{false, "render.shadows takes on or off"};
                     SetShadows(args[0] == "on");
                     return ConsoleResult{true, std::string("shadows ") + args[0]};
                   });
}

void GlRenderer::SetShadows(bool on) {
  impl_->shadows = on;
}

bool GlRenderer::Shadows() const {
  return impl_->shadows;
}

void GlRenderer::Shutdown() {
  if (impl_->shutDown) return;
  impl_->shutDown = true;
  impl_->cache.Release();
  impl_->stream.Release();
  impl_->instances.Release();
  impl_->skinned.Release();
  impl_->programs.Release();
  impl_->sceneTarget.Release();
  impl_->shadowMap.Release();
}

void GlRenderer::SetRenderScale(float scale) {
  impl_->renderScale = std::clamp(scale, RenderScale::kMin, RenderScale::kMax);
}

float GlRenderer::GetRenderScale() const {
  return impl_->renderScale;
}

void GlRenderer::SetAllFeaturesShading(bool on) {
  impl_->shading.SetAllFeatures(on);
}

void GlRenderer::SetInstancing(bool on) {
  impl_->instancing = on;
}

bool GlRenderer::Instancing() const {
  return impl_->instancing;
}

std::string GlRenderer::StatsText() const {
  const Stats& s = impl_->stats;
  return fmt::format(
      "draw calls {}, triangles {}, visible objects {}, meshes {} ({} in {} instanced draws), "
      "particles {}, cameras {}, shader builds {}, {}x{}, shadow draws {} ({} triangles)",
      s.drawCalls, s.triangles, s.visibleObjects, s.meshesDrawn, s.instances, s.instancedDraws,
      s.particles, s.cameras, s.programs, s.renderWidth, s.renderHeight, s.shadowDraws,
      s.shadowTriangles);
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
  if (++r.frame % 120 == 0) r.cache.Sweep();
  r.screenWidth = RenderScale::Scaled(r.drawableWidth, r.renderScale);
  r.screenHeight = RenderScale::Scaled(r.drawableHeight, r.renderScale);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, r.drawableWidth, r.drawableHeight);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const RenderWorld* world = RenderWorld::Find();
  if (world) {
    if (r.Scaled()) {
      r.BindScreen();
      glViewport(0, 0, r.screenWidth, r.screenHeight);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    r.OrderCameras(*world);
    for (Camera* camera : r.cameras) r.RenderCamera(*world, *camera);
    if (r.Scaled()) r.sceneTarget.BlitToScreen(r.drawableWidth, r.drawableHeight);
  }
  r.stats.programs = r.programs.CompiledCount();
  r.stats.renderWidth = r.screenWidth;
  r.stats.renderHeight = r.screenHeight;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, r.drawableWidth, r.drawableHeight);
  glUseProgram(0);
  r.shading.Unbind();
}

}  // namespace wh
