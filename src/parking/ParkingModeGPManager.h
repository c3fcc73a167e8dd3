// Sets up and supports a level of the two parking modes: adds the parking ground for the time
// of day, creates the level object, spawns the bus at the level's start with the parking
// limits, holds it while the camera moves in from the overview point, and after a crash moves
// the bus clear of the obstacle when the player takes the continue reward.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace wh {

class Image;
class Material;
class MoveCamTowardsPlayer;
class ParkingLevel;
class Torv_Camera;

class ParkingModeGPManager : public Behaviour {
 public:
  // The bus's limits while parking (m/s, and a factor on its steering lock).
  static constexpr float kForwardSpeedLimit = 20.0f;
  static constexpr float kReverseSpeedLimit = 10.0f;
  static constexpr float kSteerAngleFactor = 1.1f;
  static constexpr float kEngineMaxPitch = 0.6f;
  // The introductory camera move: a look from the overview point, then the flight to behind
  // the bus, in seconds.
  static constexpr float kIntroDelay = 1.5f;
  static constexpr float kIntroMoveDuration = 1.5f;
  // How far the continue pushes the bus along its length and sideways.
  static constexpr float kPushAlong = 0.5f;
  static constexpr float kPushSideways = 0.25f;
  // A contact normal must lean this far to a side to push the bus sideways.
  static constexpr float kSidePushThreshold = 0.5f;

  static ParkingModeGPManager* Instance() { return instance_; }

  // Set in the scene.
  Ref<Transform> _activeLevel;
  std::vector<Prefab> _levels;
  std::string _requiredEnvSceneName;
  uint32_t _layerMaskForCamObjectTransparency = 0;
  std::shared_ptr<Material> _transMat;
  Ref<Image> _parkingImg;
  Prefab _collisionWarningCamPrefab;
  Ref<GameObject> _collisionWarningCamSpawned;

  Transform* GetPlayerLevelStartPosForActiveLevel() const;
  GameObject* GetCollisionWarningCam() const { return _collisionWarningCamSpawned.Get(); }
  ParkingLevel* ActiveLevel() const;

  void LoadRequiredScene();
  void SpawnLevel();
  void RequiredEnvironmentLoaded();
  void PrepareParkingMode();
  void GamePlayIsReady();
  void MakePlayerVehicleReadyForParking();
  void ContinueOnVehicleCrashAsReward();
  void MoveVehicle(const Vector3& direction, Transform* player);
  // Whether the bus is still held for the introductory camera move.
  bool IsIntroRunning() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void LimitBusForParking(GameObject& bus);
  void StartIntroCameraMove(Torv_Camera& camera);
  void PushClearOfContact(GameObject& bus);

  static inline ParkingModeGPManager* instance_ = nullptr;
  Ref<MoveCamTowardsPlayer> _introMove;
};

}  // namespace wh
