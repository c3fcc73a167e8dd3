// Tyre marks and particles per kind of ground: the mark materials, the smoke's and the dust's
// particle systems.
#include "content/look/TyreSurfaceEffects.h"

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/GroundMaterial.h"
#include "vehicle/TireMarksRenderer.h"
#include "vehicle/TireParticleEmitter.h"

namespace wh {
namespace {

constexpr const char* kSetName = "TyreEffects";

TireMarksRenderer* Marks(Transform* set, const char* name, Color color) {
  GameObject* go = GameObject::Create(name, set);
  auto* marks = go->AddComponent<TireMarksRenderer>();
  auto look = std::make_shared<Material>(color, name);
  look->blendMode = Material::BlendMode::Transparent;
  // Drawn after the road it lies on.
  look->renderQueue = 10;
  marks->material = std::move(look);
  return marks;
}

TireParticleEmitter* Emitter(Transform* set, const char* name) {
  GameObject* go = GameObject::Create(name, set);
  auto* particles = go->AddComponent<ParticleSystem>();
  // Only the emitter makes particles; they live in the world, grow and thin out.
  particles->rateOverTime = 0.0f;
  particles->shape = ParticleSystem::Shape::Point;
  particles->simulationSpace = ParticleSystem::SimulationSpace::World;
  particles->maxParticles = 1500;
  particles->endSizeMultiplier = 4.0f;
  // The cloud stays behind where the wheel kicked it up.
  particles->drag = 2.0f;
  particles->endAlphaMultiplier = 0.0f;
  // A seed of its own: the game's generator is left to the game.
  particles->randomSeed = 2605;
  return go->AddComponent<TireParticleEmitter>();
}

TyreSurfaceEffects Find(Transform* set) {
  TyreSurfaceEffects fx;
  auto marks = [set](const char* name) {
    Transform* t = set->Find(name);
    return t ? t->GetComponent<TireMarksRenderer>() : nullptr;
  };
  auto emitter = [set](const char* name) {
    Transform* t = set->Find(name);
    return t ? t->GetComponent<TireParticleEmitter>() : nullptr;
  };
  fx.roadMarks = marks("RoadMarks");
  fx.looseMarks = marks("LooseGroundMarks");
  fx.grassMarks = marks("GrassMarks");
  fx.smoke = emitter("TyreSmoke");
  fx.dust = emitter("TyreDust");
  return fx;
}

void Build(Transform* set) {
  // A bus's wheel carries about its share of the weight (pressure 0.5): the boost makes that
  // leave a mark of three quarters' strength.
  Marks(set, "RoadMarks", Color(0.02f, 0.02f, 0.02f, 0.95f))->pressureBoost = 0.5f;
  Marks(set, "LooseGroundMarks", Color(0.28f, 0.2f, 0.12f, 0.9f))->mode =
      TireMarksRenderer::Mode::PressureOnly;
  auto* grass = Marks(set, "GrassMarks", Color(0.2f, 0.26f, 0.1f, 0.8f));
  grass->mode = TireMarksRenderer::Mode::PressureOnly;

  TireParticleEmitter* smoke = Emitter(set, "TyreSmoke");
  smoke->randomColor = true;
  smoke->Color1 = Color(0.92f, 0.92f, 0.92f, 0.6f);
  smoke->Color2 = Color(0.7f, 0.7f, 0.7f, 0.5f);
  smoke->GetComponent<ParticleSystem>()->gravityModifier = -0.03f;

  TireParticleEmitter* dust = Emitter(set, "TyreDust");
  dust->mode = TireParticleEmitter::Mode::PressureAndVelocity;
  // Thickest from town speed up; it hangs in the air for a few seconds.
  dust->maxLifetime = 5.0f;
  dust->emissionRate = 12.0f;
  dust->minVelocity = 2.0f;
  dust->maxVelocity = 14.0f;
  dust->tireVelocityRatio = 0.2f;
  dust->randomColor = true;
  dust->Color1 = Color(0.7f, 0.6f, 0.45f, 0.6f);
  dust->Color2 = Color(0.58f, 0.5f, 0.38f, 0.5f);
  dust->GetComponent<ParticleSystem>()->gravityModifier = 0.02f;
}

}  // namespace

TyreSurfaceEffects TyreSurfaceEffects::For(Transform* inWorld) {
  Transform* root = inWorld->Root();
  Transform* set = root->Find(kSetName);
  if (!set) {
    set = GameObject::Create(kSetName, root)->transform;
    Build(set);
  }
  return Find(set);
}

void TyreSurfaceEffects::Name(GroundMaterial& material, Ground ground) const {
  switch (ground) {
    case Ground::Road:
      material.marksRenderer = roadMarks;
      material.particleEmitter = smoke;
      break;
    case Ground::Loose:
      material.marksRenderer = looseMarks;
      material.particleEmitter = dust;
      break;
    case Ground::Grass:
      material.marksRenderer = grassMarks;
      material.particleEmitter = nullptr;
      break;
    case Ground::None:
      material.marksRenderer = nullptr;
      material.particleEmitter = nullptr;
      break;
  }
}

}  // namespace wh
