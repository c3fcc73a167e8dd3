// The tyre marks and tyre particles of a world, one set per scene under its root: dark marks and
// white smoke on hard roads, brown marks and dust on dirt, gravel and mud, green marks on grass.
// Ground material tables name them by the kind of ground.
#pragma once

namespace wh {

class Transform;
class TireMarksRenderer;
class TireParticleEmitter;
struct GroundMaterial;

class TyreSurfaceEffects {
 public:
  enum class Ground { Road, Loose, Grass, None };

  // The set under the root of `inWorld`'s hierarchy, made on first use.
  static TyreSurfaceEffects For(Transform* inWorld);
  // Names the marks renderer and particle emitter of `ground` in `material`.
  void Name(GroundMaterial& material, Ground ground) const;

  TireMarksRenderer* roadMarks = nullptr;
  TireMarksRenderer* looseMarks = nullptr;
  TireMarksRenderer* grassMarks = nullptr;
  TireParticleEmitter* smoke = nullptr;
  TireParticleEmitter* dust = nullptr;
};

}  // namespace wh
