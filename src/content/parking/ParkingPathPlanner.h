// Finds a drivable way for a bus from where it stands into a parking spot: a search over poses
// (position and heading) joined by short forward and reverse arcs that a bus with the given
// wheelbase and steering lock can drive, keeping its body clear of the obstacles' footprints.
// The answer is a list of poses of the bus's root, each marked forward or reverse.
#pragma once

#include <vector>

#include "platform/core/Vector2.h"

namespace wh {

class GameObject;
class Scene;

class ParkingPathPlanner {
 public:
  struct Pose {
    float x = 0.0f, z = 0.0f;
    float yaw = 0.0f;  // degrees; the heading is (sin yaw, cos yaw) in x and z
    bool reverse = false;
  };
  // An obstacle's footprint on the ground: a rectangle turned by yaw.
  struct Box {
    Vector2 centre;
    Vector2 half;
    float yaw = 0.0f;
  };
  struct Vehicle {
    float wheelbase = 6.0f;
    float rearAxle = -3.0f;  // along the bus from its root (m)
    float halfWidth = 1.3f;
    float halfLength = 6.0f;
    float maxSteer = 38.0f;  // degrees
  };
  struct Settings {
    float cell = 0.5f;  // m
    int headingBins = 36;
    float step = 1.5f;    // length of one arc (m)
    float margin = 0.5f;  // kept clear round the body (m)
    float reversePenalty = 1.6f;
    float switchPenalty = 8.0f;
    float steerPenalty = 0.15f;
    float goalDistance = 0.7f;
    float goalHeading = 6.0f;  // degrees, either way along the spot
    int maxExpansions = 150000;
  };

  // Every solid collider of the loaded scenes that stands on the ground (not the ground itself,
  // not triggers other than knockable props, not `skip` and its children), as footprints.
  static std::vector<Box> CollectObstacles(const GameObject* skip);

  // The poses from `start` to a pose at the spot's centre, facing along `spotYaw` either way,
  // keeping the settings' margin, or half or a fifth of it where that finds nothing; empty when
  // no way was found.
  static std::vector<Pose> Plan(const Pose& start, const Vector2& spot, float spotYaw,
                                const std::vector<Box>& obstacles, const Vehicle& vehicle,
                                const Settings& settings);

  // Where a bus that has no way planned yet (the spot is too far for the search) heads first:
  // up to `length` metres of a route round the obstacles that its middle can follow.
  static std::vector<Vector2> FieldRoute(const Pose& start, const Vector2& spot, float spotYaw,
                                         const std::vector<Box>& obstacles, const Vehicle& vehicle,
                                         const Settings& settings, float length);

  // One search with the settings' margin; Plan narrows the margin when this finds nothing.
  static std::vector<Pose> Search(const Pose& start, const Vector2& spot, float spotYaw,
                                  const std::vector<Box>& obstacles, const Vehicle& vehicle,
                                  const Settings& settings);

  // Whether the bus's body (with the margin) at `pose` overlaps an obstacle.
  static bool Collides(const Pose& pose, const std::vector<Box>& obstacles, const Vehicle& vehicle,
                       float margin);
};

}  // namespace wh
