// A traffic vehicle's livery, drawn anew each time the traffic brings the vehicle back onto the
// road: one of its body textures on every body renderer, the paint's highlight in its day or
// night colour for the selected time of day and, on a bike, a new rider in the saddle.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"

namespace wh {

class GameObject;
class MeshRenderer;
class Texture2D;
class Transform;

class TrafficVehicleReskin : public Behaviour {
 public:
  bool _isBike = false;
  std::vector<Prefab> _riders;
  Transform* _riderSpawnPos = nullptr;
  std::vector<MeshRenderer*> _bodyMesh;
  std::vector<std::shared_ptr<Texture2D>> bodyTexures;
  GameObject* _preSpawnedRider = nullptr;
  Color _dayColor = Color::White();
  Color _nightColor = Color::White();
  // Each vehicle draws from its own generator, so that liveries leave the game's shared random
  // sequence (and with it every seeded run) as it was.
  Rng random{1};

 protected:
  void OnEnable() override;

 private:
  void SpawnRider();
};

}  // namespace wh
