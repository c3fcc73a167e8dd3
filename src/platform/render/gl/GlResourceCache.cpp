/*
 * Mirrors meshes, textures and render targets as GL objects in maps keyed by the object's address.
 * Each entry also holds a weak pointer, which shows whether the address still belongs to the same
 * object. Meshes and textures carry the version last uploaded, so a lookup sends data only when
 * that number differs from the object's own. Init() has to run before a null texture is asked for.
 * Sweep() frees entries whose objects have died, and Release() frees everything; both need the
 * context still current.
 */
#include "platform/render/gl/GlResourceCache.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace wh {

void GlResourceCache::Init() {
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The texture has a single level and GL's default minifying filter expects mipmaps, so without
  // this line the texture would be incomplete and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

void GlResourceCache::Delete(const GpuMesh& g) {
  glDeleteBuffers(4, g.vbo);
  glDeleteBuffers(1, &g.ebo);
  glDeleteVertexArrays(1, &g.vao);
}

void GlResourceCache::Delete(const GpuTarget& g) {
  glDeleteFramebuffers(1, &g.fbo);
  glDeleteTextures(1, &g.color);
  glDeleteRenderbuffers(1, &g.depth);
}

// The entries have no destructors that free GL objects, so the names must be deleted before the
// maps are cleared.
void GlResourceCache::Release() {
  for (auto& [key, g] : meshes) Delete(g);
  for (auto& [key, g] : textures) glDeleteTextures(1, &g.id);
  for (auto& [key, g] : targets) Delete(g);
  meshes.clear();
  textures.clear();
  targets.clear();
  glDeleteTextures(1, &whiteTexture);
}

// `mesh` must not be null. The returned pointer survives later insertions, since an unordered_map
// doesn't move its elements on a rehash, but it dangles once Sweep() or Release() erases the
// entry.
GlResourceCache::GpuMesh* GlResourceCache::MeshFor(const std::shared_ptr<Mesh>& mesh) {
  GpuMesh& g = meshes[mesh.get()];
  // A new mesh at the address of a freed one must not reuse its buffers' contents.
  if (g.source.lock() != mesh) {
    g.source = mesh;
    // Version 0 stands for "nothing uploaded", so the comparison below fails for any mesh whose
    // own version is not 0 and its data is sent. The GL names are kept and refilled.
    g.version = 0;
  }
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(4, g.vbo);
    glGenBuffers(1, &g.ebo);
  }
  if (g.version == mesh->Version()) return &g;
  g.version = mesh->Version();
  g.closure = mesh->IsDynamic() ? MeshClosure::Open : ClosureOf(*mesh);
  const size_t n = mesh->VertexCount();
  const GLenum usage = mesh->IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  // The vertex array records the attribute pointers and the index buffer binding made below, so it
  // has to be bound before them.
  glBindVertexArray(g.vao);
  auto attribute = [&](int index, int size, const void* data, size_t bytes) {
    // `index` is both the buffer's slot and the shader's attribute location. glVertexAttribPointer
    // captures whichever buffer is bound at that moment, so the bind comes first.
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
  // Unbinding keeps a later index buffer bind elsewhere from replacing this mesh's own.
  glBindVertexArray(0);
  return &g;
}

GLuint GlResourceCache::TextureFor(const std::shared_ptr<Texture2D>& texture) {
  if (!texture) {
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    return whiteTexture;
  }
  GpuTexture& g = textures[texture.get()];
  if (g.source.lock() != texture) {
    g.source = texture;
    g.version = 0;
  }
  if (!g.id) glGenTextures(1, &g.id);
  glBindTexture(GL_TEXTURE_2D, g.id);
  // Filter and wrap are applied only together with the pixels, so a change to either reaches GL
  // with the next version change.
  if (g.version != texture->Version()) {
    g.version = texture->Version();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->Pixels().data());
    const bool point = texture->filter == Texture2D::Filter::Point;
    // Must follow the upload, as the smaller levels are computed from level 0. Point textures get
    // them too, though GL_NEAREST reads level 0 alone.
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

// A known target returns at once and leaves the bindings alone, while a new one leaves its
// framebuffer bound, so callers can't rely on either and must bind `fbo` themselves. `rt` must not
// be null. The size is read only when the storage is made.
GlResourceCache::GpuTarget* GlResourceCache::TargetFor(const std::shared_ptr<RenderTexture>& rt) {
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
  // A failure is only logged: the entry is still returned and later calls find it without checking
  // again.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Render texture {}x{} cannot be drawn into", rt->Width(), rt->Height());
  }
  // The cache keeps ownership of this texture; Sweep() or Release() deletes it.
  rt->SetNativeTexture(g.color);
  return &g;
}

void GlResourceCache::Sweep() {
  std::erase_if(meshes, [](const auto& entry) {
    // An entry whose address was reused and looked up again holds the new object's weak pointer,
    // so it stays.
    if (!entry.second.source.expired()) return false;
    Delete(entry.second);
    return true;
  });
  std::erase_if(textures, [](const auto& entry) {
    if (!entry.second.source.expired()) return false;
    glDeleteTextures(1, &entry.second.id);
    return true;
  });
  std::erase_if(targets, [](const auto& entry) {
    if (!entry.second.source.expired()) return false;
    Delete(entry.second);
    return true;
  });
}

}  // namespace wh
