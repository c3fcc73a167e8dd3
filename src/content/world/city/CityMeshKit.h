// Gathers triangles for the city's procedural meshes (ribbons along roads, patches on the
// ground, kerb faces, boxes) and turns them into a drawn mesh and the matching collision mesh.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace wh {

class CityTerrain;
class GameObject;
class Material;
class Mesh;
class PhysicMaterial;
class Transform;
struct CollisionMesh;

class CityMeshKit {
 public:
  explicit CityMeshKit(const CityTerrain& terrain) : terrain_(terrain) {}

  bool Empty() const { return triangles_.empty(); }
  size_t TriangleCount() const { return triangles_.size() / 3; }

  // A strip along `path` from `left` to `right` metres off its centre (right of the direction
  // of travel is positive), `lift` above the ground, sampled every few metres. Texture
  // coordinates run in metres divided by `tileMetres`.
  void AddRibbon(const std::vector<Vector3>& path, float left, float right, float lift,
                 float tileMetres);
  // The upright face at `offset` off the path, from `low` to `high` above the ground, facing
  // the road when `facesRight` is false (a kerb left of a pavement faces left).
  void AddKerb(const std::vector<Vector3>& path, float offset, float low, float high,
               bool facesLeft);
  // A level patch of ground `lift` above it, split into cells of at most `cell` metres.
  void AddPatch(float minX, float maxX, float minZ, float maxZ, float lift, float tileMetres,
                float cell = 10.0f);
  // A disc on the ground (a roundabout's island).
  void AddDisc(const Vector3& centre, float radius, float lift, float tileMetres);
  // A box standing on `base` (its bottom face's centre), turned by `yaw` degrees; texture
  // coordinates in metres over `tileMetres`. Without `top` only its four sides.
  void AddBox(const Vector3& base, const Vector3& size, float yaw, float tileMetres = 1.0f,
              bool top = true);
  // One flat quad, corners in order around it (counter-clockwise seen from its front).
  void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
               const Vector2& uvA, const Vector2& uvC);

  std::shared_ptr<Mesh> ToMesh() const;
  std::shared_ptr<CollisionMesh> ToCollision() const;
  // A child of `parent` drawing the kit with `look`, on `layer`, with a static mesh collider of
  // the same triangles when `physic` is given.
  GameObject* Place(const char* name, Transform* parent, std::shared_ptr<Material> look, int layer,
                    std::shared_ptr<PhysicMaterial> physic = nullptr, bool collider = false) const;

 private:
  uint32_t Vertex(const Vector3& p, const Vector3& normal, const Vector2& uv);
  // Whether the ground is at one height at every corner of the patch's nx by nz cells.
  bool Level(float minX, float maxX, float minZ, float maxZ, int nx, int nz) const;

  const CityTerrain& terrain_;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uvs_;
  std::vector<uint32_t> triangles_;
};

}  // namespace wh
