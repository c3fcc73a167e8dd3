#include "content/environment/RainEffects.h"

#include <memory>

#include "ambient/RainCamSettings.h"
#include "ambient/RainColEnv.h"
#include "ambient/Shadow.h"
#include "camera/Torv_Camera.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "state/MainMenuManager.h"

namespace wh {
namespace {

// Rain falls at about 9 m/s; the drawn streak is what the eye smears of 45 ms of it.
constexpr float kFallSpeed = 11.0f;
constexpr float kStreakSeconds = 0.045f;

bool Night() {
  return MainMenuManager::SelectedDayNightCycle == UiWeatherSelection::DayNightCycle::Night;
}

// Unlit, so the colour stands for the sky's light on the drops: grey-white by day, a dim blue
// that still reads against the dark at night.
Color StreakColor() {
  return Night() ? Color(0.62f, 0.68f, 0.8f, 0.4f) : Color(0.82f, 0.85f, 0.9f, 0.45f);
}

void KeepToCoverLayer() {
  Layers& layers = Engine::Current().GetLayers();
  for (int other = 0; other < Layers::kCount; ++other)
    if (other != kRainCoverLayer) layers.IgnoreLayerCollision(kRainCoverLayer, other, true);
}

// A flat emitter facing down (its forward axis) whose box spans `width` by `depth`.
ParticleSystem* Streaks(GameObject* emitter, float width, float depth, float rate, float life) {
  emitter->transform->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  auto* ps = emitter->AddComponent<ParticleSystem>();
  ps->shape = ParticleSystem::Shape::Box;
  ps->shapeBoxSize = {width, depth, 0.0f};
  ps->startSpeed = {kFallSpeed * 0.9f, kFallSpeed * 1.1f};
  ps->startLifetime = {life * 0.8f, life};
  ps->startSize = {0.025f, 0.035f};
  ps->startColor = StreakColor();
  ps->rateOverTime = rate;
  ps->maxParticles = static_cast<int>(rate * life) + 64;
  ps->renderMode = ParticleSystem::RenderMode::Stretch;
  ps->velocityScale = kStreakSeconds;
  return ps;
}

GameObject* BuildFallingRain(GameObject* rig) {
  GameObject* rain = GameObject::Create("RainPS", rig->transform);
  auto* follow = rain->AddComponent<Shadow>();
  follow->shadowParent = rig->transform;
  follow->yPosFollow = rig->transform;
  // Above and ahead of the camera, so the streaks cross the whole view on their way down.
  follow->positionOffset = {0.0f, 6.0f, 8.0f};
  Streaks(GameObject::Create("Rain Streaks", rain->transform), 24.0f, 22.0f, 2400.0f, 1.1f);
  rain->SetActive(false);
  return rain;
}

GameObject* BuildRipples(GameObject* rig) {
  GameObject* ripples = GameObject::Create("RainRipples", rig->transform);
  auto* follow = ripples->AddComponent<Shadow>();
  follow->shadowParent = rig->transform;
  // Until the rain settings point it at the bus, the rig's own height.
  follow->yPosFollow = rig->transform;
  follow->positionOffset = {0.0f, 0.06f, 6.0f};
  GameObject* splashes = GameObject::Create("Splashes", ripples->transform);
  splashes->transform->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  auto* ps = splashes->AddComponent<ParticleSystem>();
  ps->shape = ParticleSystem::Shape::Box;
  ps->shapeBoxSize = {16.0f, 24.0f, 0.0f};
  ps->startSpeed = 0.0f;
  ps->startLifetime = {0.25f, 0.4f};
  ps->startSize = {0.08f, 0.14f};
  ps->endSizeMultiplier = 4.0f;
  ps->endAlphaMultiplier = 0.0f;
  Color c = StreakColor();
  c.a = 0.55f;
  ps->startColor = c;
  ps->rateOverTime = 800.0f;
  ps->maxParticles = 400;
  ripples->SetActive(false);
  return ripples;
}

void BuildSensor(GameObject* rig) {
  GameObject* sensor = GameObject::Create("RainSensor", rig->transform);
  sensor->tag = RainColEnv::kPlayerCamTag;
  sensor->layer = kRainCoverLayer;
  sensor->AddComponent<SphereCollider>()->SetRadius(0.3f);
  sensor->GetComponent<SphereCollider>()->SetIsTrigger(true);
  auto* body = sensor->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
}

std::shared_ptr<Material> MirrorInRain(const char* name) {
  // A darker, bluer glass: water on the mirror dulls the reflection.
  return std::make_shared<Material>(Color(0.28f, 0.33f, 0.42f), name);
}

// A look from under the first cover volume out towards the road, the rig's own steering held
// (for screenshots and checks of the covered view).
void RegisterUnderCoverCommand(GameObject* rig) {
  Ref<GameObject> held = rig;
  Engine::Current().GetConsole().Register(
      "rain.under-cover", "rain.under-cover: the player camera looks out from under a roof",
      [held](const std::vector<std::string>&) -> ConsoleResult {
        GameObject* rigObject = held.Get();
        GameObject* cover = GameObject::FindWithTag(kRainCoverTag);
        if (!rigObject || !cover) return {false, "rain.under-cover: no camera rig or no roof"};
        if (auto* steering = rigObject->GetComponent<Torv_Camera>()) steering->SetEnabled(false);
        const Vector3 out = -cover->transform->Right();
        rigObject->transform->SetPositionAndRotation(
            cover->transform->Position() + Vector3(0.0f, 0.2f, 0.0f) - out * 0.3f,
            Quaternion::LookRotation(out + Vector3(0.0f, -0.15f, 0.0f)));
        return {true, "under " + cover->transform->Parent()->gameObject->name};
      });
}

}  // namespace

RainCamSettings* BuildCameraRain(GameObject* rig) {
  KeepToCoverLayer();
  auto* settings = rig->AddComponent<RainCamSettings>();
  settings->RainPS = BuildFallingRain(rig);
  settings->RainRipples = BuildRipples(rig);
  settings->leftRainMirror = MirrorInRain("Left mirror in rain");
  settings->rightRainMirror = MirrorInRain("Right mirror in rain");
  BuildSensor(rig);
  RegisterUnderCoverCommand(rig);
  return settings;
}

GameObject* BuildRainCover(Transform* parent, const Vector3& centre, const Vector3& size) {
  KeepToCoverLayer();
  GameObject* cover = GameObject::Create("RainCover", parent);
  cover->layer = kRainCoverLayer;
  cover->tag = kRainCoverTag;
  cover->transform->SetLocalPosition(centre);
  auto* volume = cover->AddComponent<BoxCollider>();
  volume->SetSize(size);
  volume->SetIsTrigger(true);
  GameObject* drips = GameObject::Create("Roof Drips", cover->transform);
  for (float side : {-0.5f, 0.5f}) {
    GameObject* edge = GameObject::Create("Edge", drips->transform);
    edge->transform->SetLocalPosition({side * size.x, size.y * 0.5f, 0.0f});
    ParticleSystem* ps = Streaks(edge, 0.1f, size.z, 60.0f * size.z, 0.35f);
    ps->startSpeed = {3.0f, 5.0f};
    ps->gravityModifier = 1.0f;
  }
  drips->SetActive(false);
  cover->AddComponent<RainColEnv>()->_rainAdjusted = drips;
  return cover;
}

}  // namespace wh
