// Sets up the mesh shader for each draw: picks the smallest build that draws the material with
// the lights reaching the draw (ShaderVariant), and sends the camera's scene values, the
// material and the lights only when the program, the material or the lights change. The
// all-features mode draws everything with the one slow build, as a reference for benchmarks.
#pragma once

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Matrix4x4.h"
#include "platform/render/LightChoice.h"
#include "platform/render/ShaderFog.h"
#include "platform/render/gl/GlPrograms.h"

namespace wh {

class GlResourceCache;
class Material;

class GlMeshShading {
 public:
  // What every draw of one camera shares.
  struct Scene {
    Matrix4x4 viewProj;
    Vector3 eye;
    Color ambient;
    Vector3 sunDir;
    Color sunColor;
    ShaderFog fog;
    // Lit draws look the sun up in its depth map (bound by the renderer).
    bool shadowed = false;
    Matrix4x4 shadowToTexture;
    // What reflective surfaces mirror.
    Color skyZenith, skyHorizon;
  };

  GlMeshShading(GlPrograms& programs, GlResourceCache& cache);

  void SetAllFeatures(bool on) { allFeatures_ = on; }
  bool AllFeatures() const { return allFeatures_; }

  // `view` leaves out the lights whose reach the camera cannot see.
  void BeginCamera(const Scene& scene, const LightChoice& lights, const Frustum& view);
  // The camera's lights that may light a visible point of `bounds`; every light in the
  // all-features mode.
  uint32_t ReachMask(const Bounds& bounds) const;
  uint32_t AllLights() const { return (1u << lights_.count) - 1u; }
  // For draws without bounds (streamed geometry).
  uint32_t SeenLights() const { return allFeatures_ ? AllLights() : seen_; }
  // The key of the build a draw of `m` with these lights uses.
  int VariantKey(const Material& m, uint32_t lightMask, bool fogged, bool instanced) const;

  // Binds the build and sends what changed. `fogged` false draws without fog (glows that
  // should shine through it); `instanced` draws take their model matrices from the instance
  // attributes.
  void Use(const Material& m, uint32_t lightMask, bool fogged = true, bool instanced = false);
  // The model matrix of the next draws with the bound program (and its normal matrix).
  void SetModel(const Matrix4x4& model);
  // The next Use()s bind the skinned figures' builds (GlSkinnedDraw).
  void SetSkinned(bool on) { skinned_ = on; }
  GLuint BoundProgram() const { return bound_ ? bound_->id : 0; }
  // Forgets what is bound, for passes that use other programs in between.
  void Unbind() { bound_ = nullptr; }

 private:
  void SendScene(GlPrograms::MeshProgram& p);
  void SendMaterial(const Material& m);
  void SendLights(uint32_t lightMask, int size);
  // The all-features build switches instancing by a uniform.
  void SetInstancedUniform(bool on);

  GlPrograms& programs_;
  GlResourceCache& cache_;
  bool allFeatures_ = false;
  Scene scene_{};
  LightChoice lights_;
  uint32_t seen_ = 0;
  uint32_t stamp_ = 0;
  GlPrograms::MeshProgram* bound_ = nullptr;
  const Material* material_ = nullptr;
  uint32_t lightMask_ = 0;
  bool fogged_ = true;
  bool skinned_ = false;
};

}  // namespace wh
