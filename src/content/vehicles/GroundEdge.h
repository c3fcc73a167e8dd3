// The edge of a driving ground: a low concrete wall around it that a bus cannot drive through,
// so nothing drives off the end of the world.
#pragma once

namespace wh {

class GameObject;
class Transform;

// Walls standing just inside the rectangle minX..maxX × minZ..maxZ on ground at y = 0, under one
// "GroundEdge" object below `parent` (the scene root when null).
GameObject* BuildGroundEdge(Transform* parent, float minX, float maxX, float minZ, float maxZ);

}  // namespace wh
