// Draws the skinned figures a camera sees: every figure's bone palette goes into one uniform
// buffer per camera, and the figures sharing a mesh and material go out in instanced draws
// (as many copies as one uniform block holds) whose vertex shader poses and paints each copy
// from its palette. Uniform blocks rather than a buffer texture: a software rasteriser reads
// them as plain loads.
#pragma once

#include <GL/glew.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Vector3.h"

namespace wh {

class Camera;
class GlMeshShading;
class GlResourceCache;
class Material;
class Mesh;
class RenderWorld;
class SkinnedRenderer;

class GlSkinnedDraw {
 public:
  // What one camera's figures cost.
  struct Counts {
    int drawCalls = 0;
    int instancedDraws = 0;
    int instances = 0;
    int visible = 0;
    long long triangles = 0;
  };

  // The vertex shader of the skinned mesh builds (the fragment shader is the mesh shader's).
  static const char* VertexShader();
  // The uniform buffer binding the palettes are read from, and the texels one block holds
  // (16 KB, the least every GL 3.3 offers).
  static constexpr int kPaletteBinding = 1;
  static constexpr int kBlockTexels = 1024;

  void Init();
  void Release();
  // `instancing` false draws every figure on its own (the same picture, one draw each).
  Counts Draw(const RenderWorld& world, const Camera& camera, const Vector3& eye,
              GlMeshShading& shading, GlResourceCache& cache, const Material& fallback,
              bool instancing);

 private:
  struct Item {
    SkinnedRenderer* renderer;
    const std::shared_ptr<Mesh>* mesh;
    const Material* material;
    uint32_t lights;
    int order;
    bool vertexLit;
  };
  // Copies drawn in one instanced draw, with their palettes from `texel` on.
  struct Batch {
    size_t first, end;
    uint32_t lights;
    int texel;
  };
  void Collect(const RenderWorld& world, const Camera& camera, const Vector3& eye,
               GlMeshShading& shading, const Material& fallback);
  void Batch(bool instancing);
  void Upload();
  size_t BatchEnd(size_t first, bool instancing) const;
  // The unlit copy of a lit material that vertex-lit draws use (made on first use, made
  // again if the material went and another took its place).
  const Material& VertexLitTwin(const Item& item);

  GLuint buffer_ = 0;
  size_t capacity_ = 0;
  int alignTexels_ = 1;
  std::vector<Item> items_;
  std::vector<struct Batch> batches_;
  std::vector<std::pair<std::weak_ptr<Material>, std::unique_ptr<Material>>> twins_;
  std::vector<float> palette_;
};

}  // namespace wh
