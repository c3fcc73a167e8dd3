// Bullet's per-step passes over the moving objects only.
#include "platform/physics/MovingObjectsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <new>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"

namespace wh::physics_detail {
namespace {

template <typename Visit>
void ForEachMovingObject(const std::vector<Rigidbody*>& bodies, Visit&& visit) {
  for (Rigidbody* body : bodies) {
    BodyState& s = body->State();
    if (!s.body->isInWorld()) continue;
    visit(*s.body);
    for (Collider* trigger : s.triggers) visit(*trigger->State().object);
  }
}

// The island manager's two passes over the collision objects, over the moving ones only. The
// union-find indices and the objects' places in the world's array are kept as Bullet's own
// passes keep them; static objects keep the tags MarkStatic gave them.
class MovingObjectsIslandManager final : public btSimulationIslandManager {
 public:
  explicit MovingObjectsIslandManager(const std::vector<Rigidbody*>& bodies) : bodies_(bodies) {}

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    int index = 0;
    ForEachMovingObject(bodies_, [&](btCollisionObject& o) {
      if (!o.isStaticOrKinematicObject()) o.setIslandTag(index++);
      o.setCompanionId(-1);
      o.setHitFraction(btScalar(1));
    });
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  void storeIslandActivationState(btCollisionWorld*) override {
    int index = 0;
    ForEachMovingObject(bodies_, [&](btCollisionObject& o) {
      if (!o.isStaticOrKinematicObject()) {
        o.setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = o.getWorldArrayIndex();
        o.setCompanionId(-1);
        ++index;
      } else {
        MovingObjectsWorld::MarkStatic(o);
      }
    });
  }

 private:
  const std::vector<Rigidbody*>& bodies_;
};

}  // namespace

MovingObjectsWorld::MovingObjectsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                       btConstraintSolver* solver,
                                       btCollisionConfiguration* configuration,
                                       const std::vector<Rigidbody*>& bodies)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), bodies_(bodies) {
  // The base made its own island manager; it frees whichever one it holds the same way.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  void* memory = btAlignedAlloc(sizeof(MovingObjectsIslandManager), 16);
  m_islandManager = new (memory) MovingObjectsIslandManager(bodies_);
}

void MovingObjectsWorld::MarkStatic(btCollisionObject& object) {
  object.setIslandTag(-1);
  object.setCompanionId(-2);
}

void MovingObjectsWorld::updateAabbs() {
  ForEachMovingObject(bodies_, [&](btCollisionObject& o) {
    if (m_forceUpdateAllAabbs || o.isActive()) updateSingleAabb(&o);
  });
}

void MovingObjectsWorld::saveKinematicState(btScalar timeStep) {
  for (Rigidbody* body : bodies_) {
    btRigidBody& rb = *body->State().body;
    if (rb.isInWorld() && rb.getActivationState() != ISLAND_SLEEPING && rb.isKinematicObject()) {
      rb.saveKinematicState(timeStep);
    }
  }
}

}  // namespace wh::physics_detail
