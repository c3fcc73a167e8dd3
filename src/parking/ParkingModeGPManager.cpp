/*
 * Takes a parking level from scene loading to play. `Awake` loads the environment scene, whose
 * start-up object then calls `SpawnLevel` and afterwards `RequiredEnvironmentLoaded`; that order
 * is needed because the bus start pose and the camera's overview point are read from the spawned
 * level. Next the bus is created, limited and braked, and the intro camera move begins. After a
 * crash, `ContinueOnVehicleCrashAsReward` shifts the bus off what it hit and lets collisions count
 * again.
 */
#include "parking/ParkingModeGPManager.h"

#include "camera/CamMakeObjTransparent.h"
#include "camera/MoveCamTowardsPlayer.h"
#include "camera/Torv_Camera.h"
#include "parking/CollisionChecker.h"
#include "parking/ParkingLevel.h"
#include "parking/ParkingLevelLinks.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "state/GameScenes.h"
#include "state/MainMenuManager.h"
#include "vehicle/BusWarningSounds.h"
#include "vehicle/Torv_CarControllerV3.h"
#include "vehicle/Torv_SceneManager.h"
#include "vehicle/V_Audio.h"
#include "vehicle/VehicleInput.h"
#include "vehicle/VehicleProperties.h"

namespace wh {
namespace {

// Null both without a link and with a link that has no level manager behind it, so callers need
// just one test.
ParkingLevelLinks* LevelManager() {
  ParkingLevelLinks* links = ParkingLevelLinks::Instance();
  return links && links->HasLevelManager() ? links : nullptr;
}

void Brake(GameObject& bus, float amount) {
  if (auto* input = bus.GetComponent<VehicleInput>()) input->ApplyExternalBrakes(amount);
}

}  // namespace

void ParkingModeGPManager::Awake() {
  if (!instance_) {
    instance_ = this;
  } else if (instance_ != this) {
    // The older manager goes; the registration keeps naming it until it is gone.
    wh::Destroy(instance_->gameObject);
  }
  LoadRequiredScene();
}

void ParkingModeGPManager::OnDestroy() {
  // A manager that is not the registered one leaves the registration alone when it goes.
  if (instance_ == this) instance_ = nullptr;
}

void ParkingModeGPManager::LoadRequiredScene() {
  if (!UiModeSelection::IsParking(MainMenuManager::SelectedMode)) return;
  // The name is kept because `RequiredEnvironmentLoaded` looks the scene up by it. Loading
  // additively leaves the scene with this manager in place.
  _requiredEnvSceneName = GameScenes::EnvironmentScene(MainMenuManager::SelectedMode,
                                                       MainMenuManager::SelectedDayNightCycle);
  Engine::Current().Scenes().LoadSceneAsync(_requiredEnvSceneName, LoadSceneMode::Additive);
}

void ParkingModeGPManager::SpawnLevel() {
  const int levelNo = MainMenuManager::LevelNo;
  // `LevelNo` counts from 0: with 10 templates, 0 to 9 are valid, and 10 logs an error and creates
  // nothing.
  if (levelNo < 0 || levelNo >= static_cast<int>(_levels.size())) {
    Log::Error("Parking level {} has no level template ({} templates); no level is created",
               levelNo, _levels.size());
    return;
  }
  GameObject* level = Engine::Current().Instantiate(_levels[static_cast<size_t>(levelNo)]);
  _activeLevel = level ? level->transform : nullptr;
}

ParkingLevel* ParkingModeGPManager::ActiveLevel() const {
  // Null before a level is spawned and also when the spawned object has no `ParkingLevel`.
  return _activeLevel ? _activeLevel->gameObject->GetComponent<ParkingLevel>() : nullptr;
}

Transform* ParkingModeGPManager::GetPlayerLevelStartPosForActiveLevel() const {
  ParkingLevel* level = ActiveLevel();
  return level ? level->GetLevelStartPlayerPos() : nullptr;
}

void ParkingModeGPManager::RequiredEnvironmentLoaded() {
  SceneManager& scenes = Engine::Current().Scenes();
  Scene* environment = scenes.GetSceneByName(_requiredEnvSceneName);
  // A failure here is only logged; the bus and camera are still prepared.
  if (!environment || !scenes.SetActiveScene(environment)) {
    Log::Warning("Environment scene {} could not be made the active scene", _requiredEnvSceneName);
  }
  if (UiModeSelection::IsParking(MainMenuManager::SelectedMode)) PrepareParkingMode();
}

void ParkingModeGPManager::PrepareParkingMode() {
  if (ParkingLevelLinks* level = LevelManager()) {
    Transform* start = GetPlayerLevelStartPosForActiveLevel();
    if (!start) {
      Log::Error("Parking level {} has no bus start pose; no bus is created",
                 MainMenuManager::LevelNo);
    } else if (GameObject* bus = level->SpawnBusPlayer(start->Position(), start->Rotation())) {
      LimitBusForParking(*bus);
    }
  }
  // Runs even when no bus could be created, so the level manager is told in either case.
  GamePlayIsReady();
}

void ParkingModeGPManager::LimitBusForParking(GameObject& bus) {
  if (auto* controller = bus.GetComponent<Torv_CarControllerV3>()) {
    controller->maxSpeedForward = kForwardSpeedLimit;
    controller->maxSpeedReverse = kReverseSpeedLimit;
    // This scales the current angle while the speeds above are set outright, so a second call on
    // the same bus would narrow its steering again.
    controller->maxSteerAngle *= kSteerAngleFactor;
  }
  // A bus manoeuvring in a lot never screams.
  if (auto* audio = bus.GetComponent<V_Audio>()) audio->engine.maxPitch = kEngineMaxPitch;
  if (auto* box = bus.GetComponent<BoxCollider>()) box->SetEnabled(false);
}

void ParkingModeGPManager::GamePlayIsReady() {
  if (ParkingLevelLinks* level = LevelManager()) level->GamplayIsReady();
  MakePlayerVehicleReadyForParking();
}

// Brakes the bus, hangs the warning camera on it and sets up the active camera. The two halves are
// independent: without a bus the camera still gets its see-through component but no intro move,
// and without a camera the bus is still braked.
void ParkingModeGPManager::MakePlayerVehicleReadyForParking() {
  ParkingLevelLinks* level = LevelManager();
  GameObject* bus = level ? level->LevelActiveBus() : nullptr;
  if (bus) {
    Brake(*bus, 1.0f);
    if (_collisionWarningCamPrefab) {
      _collisionWarningCamSpawned =
          Engine::Current().Instantiate(_collisionWarningCamPrefab, bus->transform);
    }
  }
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  Torv_Camera* camera = registry ? registry->activeCamera.Get() : nullptr;
  if (!camera) return;
  auto* seeThrough = camera->GetComponent<CamMakeObjTransparent>();
  // Added only when missing, so preparing the same camera again reuses its component.
  if (!seeThrough) seeThrough = camera->gameObject->AddComponent<CamMakeObjTransparent>();
  seeThrough->SetSphereCastValues(0.5f, 0.2f, 10.0f, _transMat, _layerMaskForCamObjectTransparency);
  if (bus) StartIntroCameraMove(*camera);
  if (auto* collider = camera->GetComponent<Collider>()) collider->SetEnabled(false);
}

// The camera starts at the level's overview point and flies in behind the bus; the fly-in gives
// the rig and the bus back when it ends.
void ParkingModeGPManager::StartIntroCameraMove(Torv_Camera& camera) {
  // The follow rig is off while the fly-in moves the same camera.
  camera.SetEnabled(false);
  // Without an overview point the flight starts from where the camera already is.
  if (ParkingLevel* level = ActiveLevel(); level && level->GetCamPosOnStart()) {
    Transform* from = level->GetCamPosOnStart();
    camera.transform->SetPositionAndRotation(from->Position(), from->Rotation());
  }
  auto* move = camera.GetComponent<MoveCamTowardsPlayer>();
  if (!move) move = camera.gameObject->AddComponent<MoveCamTowardsPlayer>();
  move->MoveCamBehindPlayer(camera.GetSmoothFollowCamBehindPlayerPosVector(),
                            camera.GetSmoothFollowCamLookAtPlayerVector(), kIntroMoveDuration,
                            kIntroDelay);
  _introMove = move;
}

// Also false when no intro was ever started.
bool ParkingModeGPManager::IsIntroRunning() const {
  return _introMove && _introMove->IsMoving();
}

void ParkingModeGPManager::ContinueOnVehicleCrashAsReward() {
  ParkingLevelLinks* level = LevelManager();
  if (!level) return;
  level->HideCrashPanel();
  GameObject* bus = level->LevelActiveBus();
  if (bus) {
    // The bus is moved clear before its brake is released. If there is no bus, the panel still
    // closes and the commercial-break countdown still restarts.
    PushClearOfContact(*bus);
    Brake(*bus, 0.0f);
  }
  level->RestartCommercialBreak();
  if (auto* sounds = bus ? bus->GetComponent<BusWarningSounds>() : nullptr)
    sounds->EnableReverseAndWarningSources();
}

// Pushes the bus towards the side the contact normal points to, judged separately along its length
// and its width, so a slanted contact can cause two pushes. Without a stored contact the bus stays
// put but its checker is still re-armed.
void ParkingModeGPManager::PushClearOfContact(GameObject& bus) {
  auto* checker = bus.GetComponent<CollisionChecker>();
  if (!checker || !bus.GetComponent<VehicleProperties>()) return;
  Log::Info("Run 1");
  if (checker->HasContactPoint()) {
    Log::Info("Run2");
    Transform* t = bus.transform;
    const Vector3 forward = t->Forward();
    const Vector3 right = t->Right();
    const Vector3 normal = checker->GetCollisionContact().normal;
    // The sign tells which way the normal points along the bus. Driving head-on into a wall,
    // forward (0, 0, 1) and normal (0, 0, -1) give -1, so the bus is pushed back; its right axis
    // gives 0, so there is no push sideways.
    const float along = Vector3::Dot(forward, normal);
    if (along > 0.0f) {
      MoveVehicle(forward, t);
    } else if (along < 0.0f) {
      MoveVehicle(-forward, t);
    }
    const float side = Vector3::Dot(right, normal);
    // The threshold keeps a nearly head-on contact from also shifting the bus sideways.
    if (side > kSidePushThreshold) {
      MoveVehicle(right, t);
    } else if (side < -kSidePushThreshold) {
      MoveVehicle(-right, t);
    }
  }
  // Until this is cleared `CountParkingHit` ignores further collisions; it is cleared after the
  // pushes.
  checker->OneTimeCollision = false;
}

void ParkingModeGPManager::MoveVehicle(const Vector3& direction, Transform* player) {
  if (!player) return;
  const Vector3 right = player->Right();
  // Picks the push distance by comparing with the bus's own right axis. This works because callers
  // pass that axis itself and a push changes the position but not the rotation.
  const bool sideways = direction == right || direction == -right;
  player->SetPosition(player->Position() + direction * (sideways ? kPushSideways : kPushAlong));
  Log::Info("Direction is {}", direction);
}

}  // namespace wh
