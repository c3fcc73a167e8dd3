// Procedural people: a skeleton of bone nodes under the root (Hips, Spine, Chest, Neck, Head,
// arms and legs named Left/Right UpperArm, LowerArm, Hand, UpperLeg, LowerLeg, Foot) with
// body-part meshes hung on the bones, and an animator playing the people's clips.
#pragma once

#include "content/people/FigureLook.h"
#include "content/people/FigureSkin.h"

namespace wh {

class GameObject;
class Transform;

// Feet on the object's origin, facing +z, 1.75 m tall at look.height 1. Instanced figures of
// one build share their meshes; per-figure drawing is the slower reference.
GameObject* BuildHumanFigure(const FigureLook& look, Transform* parent = nullptr,
                             const char* name = "Char",
                             FigureSkin::Drawing drawing = FigureSkin::Drawing::Instanced);

}  // namespace wh
