// Shared by the physics benchmarks: the same world built with Bullet's defaults (a dynamics
// world, a triangle-mesh road 2 km square and static box buildings), which our world is
// measured against.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace bench_support {

struct BulletReferenceWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btTriangleIndexVertexArray roadArrays;
  std::unique_ptr<btBvhTriangleMeshShape> roadShape;
  btBoxShape buildingShape{btVector3(5, 5, 5)};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  float roadVertices[12] = {-1000, 0, -1000, 1000, 0, -1000, 1000, 0, 1000, -1000, 0, 1000};
  int roadIndices[6] = {0, 2, 1, 0, 3, 2};

  // The road, and a building at each position `buildingAt(i)` gives for i < count.
  template <typename BuildingAt>
  BulletReferenceWorld(int buildings, BuildingAt&& buildingAt) {
    btIndexedMesh part;
    part.m_numTriangles = 2;
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(roadIndices);
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = 4;
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(roadVertices);
    part.m_vertexStride = 3 * sizeof(float);
    roadArrays.addIndexedMesh(part, PHY_INTEGER);
    roadShape = std::make_unique<btBvhTriangleMeshShape>(&roadArrays, true);
    Add(roadShape.get(), 0, btVector3(0, 0, 0));
    for (int i = 0; i < buildings; ++i) {
      const auto p = buildingAt(i);
      Add(&buildingShape, 0, btVector3(p.x, p.y, p.z));
    }
  }
  BulletReferenceWorld(const BulletReferenceWorld&) = delete;
  BulletReferenceWorld& operator=(const BulletReferenceWorld&) = delete;
  ~BulletReferenceWorld() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }

  btRigidBody* Add(btCollisionShape* shape, float mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }
};

}  // namespace bench_support
