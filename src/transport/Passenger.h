// One person at a stop or on the bus: idles on its platform slot, walks the path into the bus,
// climbs the stairs and shrinks to fit, takes a free seat and sits; when dropped walks out the
// same way in reverse, grows back, may say something about the ride, and walks off along the
// stop's path, whose follower destroys it at the end.
#pragma once

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/packages/waypoints/WaypointsGroup.h"
#include "platform/packages/waypoints/WaypointsTraveler.h"

namespace wh {

class Renderer;

class Passenger : public Behaviour {
 public:
  enum PassengerType { Male = 0, Female = 1, Kid = 2 };
  enum AnimationState { StairsUp = 0, StairsDown = 1, Walk = 2, Sit = 3 };

  Ref<Animator> _myAnimator;
  Vector3 _myOrgScale;
  Vector3 _mySmallSize{1, 1, 1};
  Vector3 _myPosWhileGoingBack;
  bool _passengerDeparturing = true;
  bool _isLastPassenger = false;
  Ref<GameObject> _myShadow;
  std::vector<AudioClipPtr> _helloSound;
  PassengerType passengerType = Male;
  bool _isTravelingInUpperDeck = false;
  // The body's skin; its object's layer moves between the bus's and the people's.
  Ref<GameObject> _myBody;
  RoutineHandle _findingSeatCo;
  RoutineHandle _scalingCo;
  RoutineHandle _idlingCo;

  PassengerType GetPassengerType() const { return passengerType; }
  bool CheckIfPassengerIsTravelingInUpperDeck() const { return _isTravelingInUpperDeck; }
  // In its seat, from sitting down until it is dropped.
  bool IsSeated() const { return seated_; }
  void SetAnimState(AnimationState animState, float blendingTime);
  void DepartureMe(WaypointsGroup* myPathToBus);
  void UseStaris();
  void MakeScaleAdjustment();
  void FindSeat(Transform* seats);
  void SetMyParent(Transform* parent);
  void DropMe();
  void ProvideMeTerminalRandomPath();
  void ChangeMyBodyLayer(const char* layerName);
  void SaySomeThing();

  void Awake() override;

 private:
  Routine IdleRoutine();
  Routine ScaleRoutine(Vector3 target);
  Routine SeatRoutine(Transform* seats);
  WaypointsTraveler* Traveler() const;
  void SetColliderEnabled(bool enabled);

  bool seated_ = false;
};

}  // namespace wh
