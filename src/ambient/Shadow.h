// A follower: a blob shadow or decal (the rain ripples) that stays under a node, turned with its
// yaw, at the ground's height found by a ray or at another node's height, moved by an offset
// along its own axes. It leaves its parent on start so the parent's tilt does not carry over.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace wh {

class Shadow : public Behaviour {
 public:
  Ref<Transform> shadowParent;
  // Along this object's right, up and forward axes.
  Vector3 positionOffset;
  Ref<Transform> yPosFollow;
  bool _dontFollowRotatoion = false;
  bool _useRayCastYPos = false;
  Quaternion rotation;
  Vector3 position;
  float rayLength = 1.0f;
  float heightAboveGround = 0.5f;
  uint32_t groundLayer = 1u;
  RaycastHit hit;

  void SetYPOsFollow(Transform* follow) { yPosFollow = follow; }

 protected:
  void Start() override;
  void Update() override;

 private:
  float Height(const Transform& parent);
};

}  // namespace wh
