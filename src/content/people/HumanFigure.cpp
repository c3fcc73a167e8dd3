// Bones and body parts of a procedural person.
#include "content/people/HumanFigure.h"

#include <memory>
#include <string>

#include "content/people/FigureSkin.h"
#include "content/people/PeopleClips.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

// Unit shapes shared by every figure; each part scales its own.
struct Shapes {
  // Coarse on purpose: a figure is a few metres tall on screen, and every vertex is moved
  // with its bone each frame.
  std::shared_ptr<Mesh> limb = MeshBuilder::Cylinder(0.5f, 2.0f, 7);
  std::shared_ptr<Mesh> ball = MeshBuilder::Sphere(0.5f, 7, 5);
  std::shared_ptr<Mesh> block = MeshBuilder::Box({1.0f, 1.0f, 1.0f});
};
const Shapes& SharedShapes() {
  static const Shapes shapes;
  return shapes;
}

Transform* Bone(const char* name, Transform* parent, const Vector3& at) {
  GameObject* bone = GameObject::Create(name, parent);
  bone->transform->SetLocalPosition(at);
  return bone->transform;
}

struct Paints {
  Color skin, hair, top, legs, shoes, bag;
  FigureSkin* body = nullptr;
};

void Part(Transform* bone, const std::shared_ptr<Mesh>& mesh, const Color& color, const Vector3& at,
          const Vector3& size, const Paints& p) {
  p.body->AddPart(bone, *mesh, at, size, color);
}

void Leg(Transform* hips, const char* side, float x, const Paints& p) {
  const std::string s = side;
  Transform* upper = Bone((s + "UpperLeg").c_str(), hips, {x, -0.05f, 0.0f});
  Part(upper, SharedShapes().limb, p.legs, {0.0f, -0.22f, 0.0f}, {0.15f, 0.25f, 0.16f}, p);
  Transform* lower = Bone((s + "LowerLeg").c_str(), upper, {0.0f, -0.43f, 0.0f});
  Part(lower, SharedShapes().limb, p.legs, {0.0f, -0.22f, 0.0f}, {0.12f, 0.24f, 0.12f}, p);
  Transform* foot = Bone((s + "Foot").c_str(), lower, {0.0f, -0.42f, 0.0f});
  Part(foot, SharedShapes().block, p.shoes, {0.0f, -0.015f, 0.06f}, {0.1f, 0.07f, 0.25f}, p);
}

void Arm(Transform* chest, const char* side, float x, const Paints& p, bool bag) {
  const std::string s = side;
  Transform* upper = Bone((s + "UpperArm").c_str(), chest, {x, 0.2f, 0.0f});
  Part(upper, SharedShapes().limb, p.top, {0.0f, -0.14f, 0.0f}, {0.1f, 0.17f, 0.1f}, p);
  Transform* lower = Bone((s + "LowerArm").c_str(), upper, {0.0f, -0.29f, 0.0f});
  Part(lower, SharedShapes().limb, p.skin, {0.0f, -0.13f, 0.0f}, {0.08f, 0.15f, 0.08f}, p);
  Transform* hand = Bone((s + "Hand").c_str(), lower, {0.0f, -0.26f, 0.0f});
  Part(hand, SharedShapes().ball, p.skin, {0.0f, -0.04f, 0.0f}, {0.08f, 0.1f, 0.05f}, p);
  if (bag) Part(hand, SharedShapes().block, p.bag, {0.0f, -0.2f, 0.0f}, {0.08f, 0.26f, 0.3f}, p);
}

}  // namespace

GameObject* BuildHumanFigure(const FigureLook& look, Transform* parent, const char* name) {
  const bool child = look.age == FigureLook::Age::Child;
  const float g = look.girth;

  GameObject* root = GameObject::Create(name, parent);
  root->transform->SetLocalScale(Vector3::One() * look.height);
  Paints p{look.skin,
           look.hair,
           look.top,
           look.legs,
           look.shoes,
           {0.3f, 0.18f, 0.1f},
           root->AddComponent<FigureSkin>()};
  Transform* hips = Bone("Hips", root->transform, {0.0f, PeopleClips::kHipHeight, 0.0f});
  Part(hips, SharedShapes().block, p.legs, {0.0f, 0.0f, 0.0f}, {0.34f * g, 0.18f, 0.22f * g}, p);
  Transform* spine = Bone("Spine", hips, {0.0f, 0.1f, 0.0f});
  Transform* chest = Bone("Chest", spine, {0.0f, 0.22f, 0.0f});
  Part(chest, SharedShapes().block, p.top, {0.0f, 0.02f, 0.0f}, {0.38f * g, 0.5f, 0.23f * g}, p);
  Transform* neck = Bone("Neck", chest, {0.0f, 0.28f, 0.0f});
  Part(neck, SharedShapes().limb, p.skin, {0.0f, 0.02f, 0.0f}, {0.09f, 0.05f, 0.09f}, p);
  Transform* head = Bone("Head", neck, {0.0f, 0.08f, 0.0f});
  const float headSize = child ? 0.27f : 0.23f;
  Part(head, SharedShapes().ball, p.skin, {0.0f, 0.11f, 0.0f},
       {headSize * 0.85f, headSize, headSize * 0.95f}, p);
  Part(head, SharedShapes().ball, p.hair, {0.0f, 0.15f, -0.02f},
       {headSize * 0.92f, headSize * 0.8f, headSize}, p);
  if (look.longHair) {
    Part(head, SharedShapes().block, p.hair, {0.0f, 0.02f, -0.09f}, {0.2f, 0.26f, 0.07f}, p);
  }
  Arm(chest, "Left", -0.23f * g, p, false);
  Arm(chest, "Right", 0.23f * g, p, look.bag);
  Leg(hips, "Left", -0.1f * g, p);
  Leg(hips, "Right", 0.1f * g, p);

  p.body->Finish();
  auto* animator = root->AddComponent<Animator>();
  animator->controller = PeopleClips::Controller();
  return root;
}

}  // namespace wh
