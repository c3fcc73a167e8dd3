// The crowd at the main menu's terminal: made from templates one person a frame, kept hidden,
// then placed one draw a frame on free slots: sitters on the benches, standers in groups,
// walkers on the four paths in both directions. The menu shows and hides the crowd as a whole.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace wh {

class Camera;
class GameObject;
class Transform;
class WaypointsGroup;

class MenuTerminalCivilians : public Behaviour {
 public:
  // Used only by a diagnostic that nothing calls.
  Ref<Camera> _mainCamera;
  float _minX = 0.0f, _maxX = 0.0f;

  int _maxWalkingPassengersAllowed = 0;
  int _maxSittingPassengersAllowed = 0;
  int _maxStandingPassenghersAllowed = 0;

  std::vector<Ref<GameObject>> _spawnedWalkingPassenegers;
  std::vector<Ref<GameObject>> _spawnedSittingPassenegers;
  std::vector<Ref<GameObject>> _spawnedStandingPassengers;

  // Their children are the slots; a slot is switched off when it is taken.
  Ref<Transform> _sitPassengerPos, _goingPassengerPos, _comingPassengerPos, _standingPassengerPos;
  Ref<Transform> _spawnedPassengersContainer;
  std::vector<Prefab> _mainTerminalPassenegrPrefabs;
  Ref<WaypointsGroup> _coming, _going, _comingLeftSide, _goingLeftSide;

  RoutineHandle _fillTerminalCo;
  std::array<float, 4> _animSpeedRandValue = {0.5f, 0.7f, 0.9f, 1.1f};

  void UpdatePassengersActivationState(bool state);
  // True once every person has been placed or given up on.
  bool IsFilled() const { return filled_; }

  static constexpr float kStandRaise = 0.1f;
  static constexpr float kKidSitForward = 0.05f;

 protected:
  void Start() override;

 private:
  Routine CreatePassengers();
  Routine FillTerminal();
  void Seat(GameObject* person, Transform* slot);
  void Stand(GameObject* person, Transform* slot);
  void Walk(GameObject* person, Transform* slot, WaypointsGroup* path);

  // Draws one of `parent`'s children, taken or not; false when none is free any more (the
  // draw would never end).
  bool DrawSlot(Transform* parent);
  // The slot drawn last, if it is still free.
  Transform* FreeDrawnSlot() const;
  GameObject* DrawPerson(const std::vector<Ref<GameObject>>& list) const;
  bool CanSit(const GameObject* person) const;
  WaypointsGroup* PathFor(const Transform* slot, bool coming) const;
  void NoFreeSlot(std::string_view role);

  Ref<Transform> drawnSlot_;
  bool filled_ = false;
  // The roles whose slots ran out, each told once.
  std::vector<std::string_view> reportedNoSlot_;
};

}  // namespace wh
