// GPU copies of meshes, textures and render targets, cached by object and dropped once the
// object is gone. Needs a current GL context.
#pragma once

#include <GL/glew.h>

#include <memory>
#include <unordered_map>

#include "platform/render/MeshClosure.h"

namespace wh {

class Mesh;
class RenderTexture;
class Texture2D;

class GlResourceCache {
 public:
  struct GpuMesh {
    std::weak_ptr<Mesh> source;
    uint64_t version = 0;
    GLuint vao = 0, vbo[4] = {}, ebo = 0;
    GLsizei indexCount = 0;
    // Found at upload; streamed meshes count as open (they change too often to check).
    MeshClosure closure = MeshClosure::Open;
  };
  struct GpuTarget {
    std::weak_ptr<RenderTexture> source;
    GLuint fbo = 0, color = 0, depth = 0;
  };

  void Init();
  // Deletes every GL object the cache holds.
  void Release();
  // Drops the copies of objects that are gone.
  void Sweep();

  // The mesh's buffers, uploaded again when the mesh changed.
  GpuMesh* MeshFor(const std::shared_ptr<Mesh>& mesh);
  // Binds the texture to the active unit and returns its name; null binds plain white.
  GLuint TextureFor(const std::shared_ptr<Texture2D>& texture);
  GpuTarget* TargetFor(const std::shared_ptr<RenderTexture>& rt);
  GLuint WhiteTexture() const { return whiteTexture; }

 private:
  struct GpuTexture {
    std::weak_ptr<Texture2D> source;
    uint64_t version = 0;
    GLuint id = 0;
  };
  static void Delete(const GpuMesh& g);
  static void Delete(const GpuTarget& g);

  GLuint whiteTexture = 0;
  std::unordered_map<const Mesh*, GpuMesh> meshes;
  std::unordered_map<const Texture2D*, GpuTexture> textures;
  std::unordered_map<const RenderTexture*, GpuTarget> targets;
};

}  // namespace wh
