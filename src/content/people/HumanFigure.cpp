// Bones and body parts of a procedural person.
#include "content/people/HumanFigure.h"

#include <memory>
#include <string>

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
  std::shared_ptr<Mesh> limb = MeshBuilder::Capsule(0.5f, 2.0f, 10, 4);
  std::shared_ptr<Mesh> ball = MeshBuilder::Sphere(0.5f, 12, 8);
  std::shared_ptr<Mesh> block = MeshBuilder::RoundedBox({1.0f, 1.0f, 1.0f}, 0.2f, 2);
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

void Part(Transform* bone, const std::shared_ptr<Mesh>& mesh,
          const std::shared_ptr<Material>& material, const Vector3& at, const Vector3& size) {
  GameObject* part = GameObject::Create(bone->gameObject->name + "Mesh", bone);
  part->transform->SetLocalPosition(at);
  part->transform->SetLocalScale(size);
  part->AddComponent<MeshFilter>()->mesh = mesh;
  part->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}

struct Paints {
  std::shared_ptr<Material> skin, hair, top, legs, shoes, bag;
};

void Leg(Transform* hips, const char* side, float x, const Paints& p) {
  const std::string s = side;
  Transform* upper = Bone((s + "UpperLeg").c_str(), hips, {x, -0.05f, 0.0f});
  Part(upper, SharedShapes().limb, p.legs, {0.0f, -0.22f, 0.0f}, {0.15f, 0.25f, 0.16f});
  Transform* lower = Bone((s + "LowerLeg").c_str(), upper, {0.0f, -0.43f, 0.0f});
  Part(lower, SharedShapes().limb, p.legs, {0.0f, -0.22f, 0.0f}, {0.12f, 0.24f, 0.12f});
  Transform* foot = Bone((s + "Foot").c_str(), lower, {0.0f, -0.42f, 0.0f});
  Part(foot, SharedShapes().block, p.shoes, {0.0f, -0.015f, 0.06f}, {0.1f, 0.07f, 0.25f});
}

void Arm(Transform* chest, const char* side, float x, const Paints& p, bool bag) {
  const std::string s = side;
  Transform* upper = Bone((s + "UpperArm").c_str(), chest, {x, 0.2f, 0.0f});
  Part(upper, SharedShapes().limb, p.top, {0.0f, -0.14f, 0.0f}, {0.1f, 0.17f, 0.1f});
  Transform* lower = Bone((s + "LowerArm").c_str(), upper, {0.0f, -0.29f, 0.0f});
  Part(lower, SharedShapes().limb, p.skin, {0.0f, -0.13f, 0.0f}, {0.08f, 0.15f, 0.08f});
  Transform* hand = Bone((s + "Hand").c_str(), lower, {0.0f, -0.26f, 0.0f});
  Part(hand, SharedShapes().ball, p.skin, {0.0f, -0.04f, 0.0f}, {0.08f, 0.1f, 0.05f});
  if (bag) Part(hand, SharedShapes().block, p.bag, {0.0f, -0.2f, 0.0f}, {0.08f, 0.26f, 0.3f});
}

}  // namespace

GameObject* BuildHumanFigure(const FigureLook& look, Transform* parent, const char* name) {
  const auto paint = [](const Color& c) { return std::make_shared<Material>(c, "Figure"); };
  Paints p{paint(look.skin), paint(look.hair),  paint(look.top),
           paint(look.legs), paint(look.shoes), paint({0.3f, 0.18f, 0.1f})};
  const bool child = look.age == FigureLook::Age::Child;
  const float g = look.girth;

  GameObject* root = GameObject::Create(name, parent);
  root->transform->SetLocalScale(Vector3::One() * look.height);
  Transform* hips = Bone("Hips", root->transform, {0.0f, PeopleClips::kHipHeight, 0.0f});
  Part(hips, SharedShapes().block, p.legs, {0.0f, 0.0f, 0.0f}, {0.34f * g, 0.18f, 0.22f * g});
  Transform* spine = Bone("Spine", hips, {0.0f, 0.1f, 0.0f});
  Transform* chest = Bone("Chest", spine, {0.0f, 0.22f, 0.0f});
  Part(chest, SharedShapes().block, p.top, {0.0f, 0.02f, 0.0f}, {0.38f * g, 0.5f, 0.23f * g});
  Transform* neck = Bone("Neck", chest, {0.0f, 0.28f, 0.0f});
  Part(neck, SharedShapes().limb, p.skin, {0.0f, 0.02f, 0.0f}, {0.09f, 0.05f, 0.09f});
  Transform* head = Bone("Head", neck, {0.0f, 0.08f, 0.0f});
  const float headSize = child ? 0.27f : 0.23f;
  Part(head, SharedShapes().ball, p.skin, {0.0f, 0.11f, 0.0f},
       {headSize * 0.85f, headSize, headSize * 0.95f});
  Part(head, SharedShapes().ball, p.hair, {0.0f, 0.15f, -0.02f},
       {headSize * 0.92f, headSize * 0.8f, headSize});
  if (look.longHair) {
    Part(head, SharedShapes().block, p.hair, {0.0f, 0.02f, -0.09f}, {0.2f, 0.26f, 0.07f});
  }
  Arm(chest, "Left", -0.23f * g, p, false);
  Arm(chest, "Right", 0.23f * g, p, look.bag);
  Leg(hips, "Left", -0.1f * g, p);
  Leg(hips, "Right", 0.1f * g, p);

  auto* animator = root->AddComponent<Animator>();
  animator->controller = PeopleClips::Controller();
  return root;
}

}  // namespace wh
