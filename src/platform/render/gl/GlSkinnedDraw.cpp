// Skinned figures drawn as instances, posed on the GPU from a palette buffer texture.
#include "platform/render/gl/GlSkinnedDraw.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SkinnedRenderer.h"
#include "platform/render/gl/GlMeshShading.h"
#include "platform/render/gl/GlResourceCache.h"

namespace wh {
namespace {

static_assert(SkinnedRenderer::kPaintSlots == 8, "the vertex shader reads 8 paints");

// The mesh shader's inputs and outputs (the sun's shadow coordinates too, for the builds that
// look it up), with the model matrix read from the figure's palette (three rows per bone)
// instead of a uniform.
const char* kSkinnedVertex = R"(
#ifndef SHADOWED
#define SHADOWED 0
#endif
#define PALETTE_TEXELS 1024
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(std140) uniform Palettes {
  vec4 uPalette[PALETTE_TEXELS];
};
uniform int uStride;
uniform int uBoneCount;
uniform int uVertexLit;
uniform mat4 uViewProj;
// The mesh shader's scene values, shared with its fragment stage.
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
#if SHADOWED
uniform mat4 uShadowMatrix;
out vec3 vShadow;
#endif
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
  int first = gl_InstanceID * uStride;
  int bone = first + int(aUV.x + 0.5) * 3;
  mat4 m = transpose(mat4(uPalette[bone], uPalette[bone + 1], uPalette[bone + 2],
                          vec4(0.0, 0.0, 0.0, 1.0)));
  int paints = first + uBoneCount * 3;
  vec3 stretch = mix(vec3(1.0), uPalette[paints + 8].xyz, aColor.r);
  vec4 world = m * vec4(aPos * stretch, 1.0);
  vWorld = world.xyz;
  // Bones scale uniformly, so the bone's own rotation turns the normal.
  vNormal = mat3(m) * (aNormal / stretch);
  vUV = vec2(0.0);
  vColor = uPalette[paints + int(aUV.y + 0.5)];
  // Far copies drawn with an unlit build: the light is worked out here, once per vertex.
  if (uVertexLit != 0)
    vColor.rgb *= uAmbient + uSunColor * max(dot(normalize(vNormal), -uSunDir), 0.0);
#if SHADOWED
  vShadow = (uShadowMatrix * world).xyz;
#endif
  gl_Position = uViewProj * world;
}
)";

}  // namespace

const char* GlSkinnedDraw::VertexShader() {
  return kSkinnedVertex;
}

void GlSkinnedDraw::Init() {
  glGenBuffers(1, &buffer_);
  GLint align = 16;
  glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &align);
  alignTexels_ = std::max(1, (align + 15) / 16);
}

void GlSkinnedDraw::Release() {
  if (buffer_) glDeleteBuffers(1, &buffer_);
  buffer_ = 0;
  capacity_ = 0;
}

void GlSkinnedDraw::Collect(const RenderWorld& world, const Camera& camera, const Vector3& eye,
                            GlMeshShading& shading, const Material& fallback) {
  items_.clear();
  int order = 0;
  for (Renderer* r : world.Renderers()) {
    auto* figure = dynamic_cast<SkinnedRenderer*>(r);
    if (!figure || !figure->IsActiveAndEnabled() || figure->BoneCount() == 0) continue;
    const Bounds bounds = figure->WorldBounds();
    if (!camera.IsVisible(bounds, figure->gameObject->layer)) continue;
    const Material* m = figure->SharedMaterial() ? figure->SharedMaterial().get() : &fallback;
    const SkinnedRenderer::Lod* lod = figure->Pick(bounds.SqrDistance(eye));
    if (!lod || !lod->mesh || lod->mesh->Triangles().empty()) continue;
    items_.push_back(
        {figure, &lod->mesh, m, m->lit ? shading.ReachMask(bounds) : 0u, order++, lod->vertexLit});
  }
  // Copies of one mesh with one material next to each other, each run in list order.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.material != b.material) return a.material < b.material;
    if (a.mesh->get() != b.mesh->get()) return a.mesh->get() < b.mesh->get();
    return a.order < b.order;
  });
}

// The items from `first` one draw takes: the same mesh, material and bone count, as many as
// one block holds.
size_t GlSkinnedDraw::BatchEnd(size_t first, bool instancing) const {
  if (!instancing) return first + 1;
  const Item& a = items_[first];
  const int bones = a.renderer->BoneCount();
  const size_t room = std::max(1, kBlockTexels / SkinnedRenderer::TexelsFor(bones));
  size_t end = first + 1;
  while (end < items_.size() && end - first < room && items_[end].mesh->get() == a.mesh->get() &&
         items_[end].material == a.material && items_[end].vertexLit == a.vertexLit &&
         items_[end].renderer->BoneCount() == bones)
    ++end;
  return end;
}

// Each batch's palettes start where a uniform buffer range may start.
void GlSkinnedDraw::Batch(bool instancing) {
  batches_.clear();
  int texel = 0;
  for (size_t first = 0; first < items_.size();) {
    const size_t end = BatchEnd(first, instancing);
    // A light that reaches one copy may light them all: beyond its range it adds nothing.
    uint32_t lights = 0;
    for (size_t i = first; i < end; ++i) lights |= items_[i].lights;
    batches_.push_back({first, end, lights, texel});
    texel += static_cast<int>(end - first) *
             SkinnedRenderer::TexelsFor(items_[first].renderer->BoneCount());
    texel = (texel + alignTexels_ - 1) / alignTexels_ * alignTexels_;
    first = end;
  }
  // Room for a whole block after the last start: every bound range is a full block.
  const size_t texels = static_cast<size_t>(batches_.back().texel) + kBlockTexels;
  palette_.resize(texels * 4);
  for (const struct Batch& batch : batches_) {
    float* out = palette_.data() + static_cast<size_t>(batch.texel) * 4;
    for (size_t i = batch.first; i < batch.end; ++i) {
      items_[i].renderer->WritePalette(out);
      out += SkinnedRenderer::TexelsFor(items_[i].renderer->BoneCount()) * 4;
    }
  }
}

void GlSkinnedDraw::Upload() {
  const size_t bytes = palette_.size() * sizeof(float);
  glBindBuffer(GL_UNIFORM_BUFFER, buffer_);
  if (bytes > capacity_) {
    capacity_ = bytes * 2;
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bytes), palette_.data());
}

const Material& GlSkinnedDraw::VertexLitTwin(const Item& item) {
  const std::shared_ptr<Material>& lit = item.renderer->SharedMaterial();
  std::erase_if(twins_, [](const auto& t) { return t.first.expired(); });
  for (const auto& [source, twin] : twins_)
    if (source.lock() == lit) return *twin;
  auto twin = std::make_unique<Material>(*lit);
  twin->lit = false;
  twins_.emplace_back(lit, std::move(twin));
  return *twins_.back().second;
}

GlSkinnedDraw::Counts GlSkinnedDraw::Draw(const RenderWorld& world, const Camera& camera,
                                          const Vector3& eye, GlMeshShading& shading,
                                          GlResourceCache& cache, const Material& fallback,
                                          bool instancing) {
  Counts counts;
  Collect(world, camera, eye, shading, fallback);
  if (items_.empty()) return counts;
  Batch(instancing);
  Upload();
  shading.SetSkinned(true);
  // Figures are closed shapes: their back faces never show. Front faces wind clockwise in
  // this left-handed world.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  for (const struct Batch& batch : batches_) {
    const Item& a = items_[batch.first];
    // Vertex lighting has no room for point and spot lights: a copy they reach is lit per
    // pixel as near ones are.
    const bool vertexLit =
        a.vertexLit && a.material->lit && batch.lights == 0 && a.renderer->SharedMaterial();
    shading.Use(vertexLit ? VertexLitTwin(a) : *a.material, batch.lights);
    const GLuint program = shading.BoundProgram();
    glUniform1i(glGetUniformLocation(program, "uVertexLit"), vertexLit ? 1 : 0);
    const int bones = a.renderer->BoneCount();
    glBindBufferRange(GL_UNIFORM_BUFFER, kPaletteBinding, buffer_,
                      static_cast<GLintptr>(batch.texel) * 16, kBlockTexels * 16);
    glUniform1i(glGetUniformLocation(program, "uStride"), SkinnedRenderer::TexelsFor(bones));
    glUniform1i(glGetUniformLocation(program, "uBoneCount"), bones);
    GlResourceCache::GpuMesh* g = cache.MeshFor(*a.mesh);
    glBindVertexArray(g->vao);
    const int copies = static_cast<int>(batch.end - batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr, copies);
    ++counts.drawCalls;
    if (copies > 1) {
      ++counts.instancedDraws;
      counts.instances += copies;
    }
    counts.triangles += static_cast<long long>(g->indexCount / 3) * copies;
  }
  counts.visible = static_cast<int>(items_.size());
  shading.SetSkinned(false);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  return counts;
}

}  // namespace wh
