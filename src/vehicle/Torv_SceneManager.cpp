// Vehicle registry: find-or-create, player registration, indicator dispatch, vehicle change.
#include "vehicle/Torv_SceneManager.h"

#include "vehicle/CameraRigControls.h"
#include "vehicle/IndicatorArrows.h"

namespace wh {

Torv_SceneManager* Torv_SceneManager::InstanceOrNull() {
  return instance_.Get();
}

Torv_SceneManager* Torv_SceneManager::Instance() {
  if (Torv_SceneManager* registered = instance_.Get()) return registered;
  for (const auto& object : Engine::Current().Objects()) {
    if (!object || object->IsDestroyRequested() || !object->ActiveInHierarchy()) continue;
    if (auto* found = object->GetComponent<Torv_SceneManager>()) {
      instance_ = found;
      return found;
    }
  }
  GameObject* holder = GameObject::Create("_TorvSceneManager");
  auto* created = holder->AddComponent<Torv_SceneManager>();
  instance_ = created;
  return created;
}

void Torv_SceneManager::Awake() {
  // The first registry to wake stays registered; a later one does not displace it.
  if (!instance_) instance_ = this;
  if (Transform* bus = activePlayerVehicle.Get()) {
    // A bus without lamps leaves the lamps assigned in the scene untouched.
    if (auto* lamps = bus->GetComponent<VParticleEffects>()) vParticle = lamps;
  }
}

void Torv_SceneManager::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

CameraRigControls* Torv_SceneManager::ActiveCameraControls() const {
  // Null covers both an unset camera and one that does not offer these controls.
  return dynamic_cast<CameraRigControls*>(activeCamera.Target());
}

// Only stores the bus; Update notices the change and raises the event.
void Torv_SceneManager::RegisterPlayer(Transform* playerVehicle) {
  activePlayerVehicle = playerVehicle;
}

// A repeat asks for the lamps to go out but leaves `stored` as it is, so the same side plays again
// only after a different command. From off, the sequence left, left, off, left gives PlayLeft,
// SwitchOff, OffAll, PlayLeft.
Torv_SceneManager::LampCommand Torv_SceneManager::ResolveIndicator(Indicator& stored,
                                                                   Indicator ind) {
  if (ind == stored) return LampCommand::SwitchOff;
  stored = ind;
  switch (ind) {
    case Indicator::left:
      return LampCommand::PlayLeft;
    case Indicator::right:
      return LampCommand::PlayRight;
    case Indicator::all:
      return LampCommand::PlayAll;
    case Indicator::off:
      return LampCommand::OffAll;
  }
  return LampCommand::None;
}

void Torv_SceneManager::GetIndicatorInput(Indicator ind) {
  // The display's arrow hears every command, even one that only puts the lamps out.
  if (IndicatorArrows* arrows = IndicatorArrows::Instance()) arrows->BlinkArrow(ind);
  VParticleEffects* lamps = vParticle.Get();
  // The stored indicator is updated even when there are no lamps to switch.
  switch (ResolveIndicator(indicator, ind)) {
    case LampCommand::SwitchOff:
    case LampCommand::OffAll:
      if (lamps) lamps->OffAllIndicators();
      break;
    case LampCommand::PlayLeft:
      if (lamps) lamps->PlayLeftIndicator();
      break;
    case LampCommand::PlayRight:
      if (lamps) lamps->PlayRightIndicator();
      break;
    case LampCommand::PlayAll:
      if (lamps) lamps->PlayAllIndicators();
      break;
    case LampCommand::None:
      break;
  }
}

void Torv_SceneManager::Update() {
  Transform* active = activePlayerVehicle.Get();
  // The first bus counts as a change, while losing the bus does not.
  if (active && active != lastActivePlayerVehicle.Get()) {
    if (OnVehicleChanged.HasListeners()) OnVehicleChanged.Invoke();
    // Set after the event, so listeners can still read the previous bus.
    lastActivePlayerVehicle = active;
  }
}

}  // namespace wh
