// Bullet's dynamics world, taught to walk only the objects that can move. Its own per-step
// passes (bounding boxes, kinematic state, simulation islands) visit every collision object,
// static buildings included, which costs a city of ten thousand buildings dozens of
// instructions per building per step for nothing. Included only by the physics sources.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace wh {

class Rigidbody;

namespace physics_detail {

// Every object that can move is a rigid body's, or a trigger riding on one; the rest are
// static and sleep, and whoever moves one updates its box at once.
class MovingObjectsWorld : public btDiscreteDynamicsWorld {
 public:
  MovingObjectsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                     btConstraintSolver* solver, btCollisionConfiguration* configuration,
                     const std::vector<Rigidbody*>& bodies);

  // Static objects take no part in islands: set them up so once, when they join the world.
  static void MarkStatic(btCollisionObject& object);

  void updateAabbs() override;

 protected:
  void saveKinematicState(btScalar timeStep) override;

 private:
  const std::vector<Rigidbody*>& bodies_;
};

}  // namespace physics_detail
}  // namespace wh
