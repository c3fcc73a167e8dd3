// Bones and body parts of a procedural person.
#include "content/people/HumanFigure.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/people/FigureSkin.h"
#include "content/people/PeopleClips.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

// A tube of `sides` sides about as thick as the limb cylinder (corners out beyond its radius,
// faces inside it), without the ends, which the joints hide: what a limb needs once the figure
// is a few dozen pixels tall.
std::shared_ptr<Mesh> Tube(int sides) {
  const float corner = sides == 3 ? 0.7f : 0.6f;
  std::vector<Vector3> vertices, normals;
  std::vector<uint32_t> triangles;
  for (int i = 0; i < sides; ++i) {
    const float a = 2.0f * Mathf::kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides);
    const Vector3 out{std::cos(a), 0.0f, std::sin(a)};
    for (float y : {-1.0f, 1.0f}) {
      vertices.push_back(out * corner + Vector3{0.0f, y, 0.0f});
      normals.push_back(out);
    }
  }
  const uint32_t n = static_cast<uint32_t>(sides);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t a = i * 2, b = ((i + 1) % n) * 2;
    triangles.insert(triangles.end(), {a, b + 1, b, a, a + 1, b + 1});
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(vertices);
  mesh->SetNormals(normals);
  mesh->SetTriangles(triangles);
  mesh->RecalculateBounds();
  return mesh;
}

// An eight-faced ball with round normals for far heads: a third of the coarsest sphere's
// triangles, none of them the sphere's empty ones at the poles. Its corners stand out beyond
// the round head's radius so that it keeps about the same size.
std::shared_ptr<Mesh> Diamond() {
  constexpr float kCorner = 0.62f;
  std::vector<Vector3> vertices, normals;
  for (int i = 0; i < 4; ++i) {
    const float a = 0.5f * Mathf::kPi * static_cast<float>(i);
    normals.push_back({std::cos(a), 0.0f, std::sin(a)});
  }
  normals.push_back(Vector3::Up());
  normals.push_back(Vector3::Down());
  for (const Vector3& n : normals) vertices.push_back(n * kCorner);
  std::vector<uint32_t> triangles;
  for (uint32_t i = 0; i < 4; ++i) {
    const uint32_t next = (i + 1) % 4;
    // Wound as the tubes' sides, with the top or bottom ring shrunk to a point.
    triangles.insert(triangles.end(), {i, 4, next, 5, i, next});
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(vertices);
  mesh->SetNormals(normals);
  mesh->SetTriangles(triangles);
  mesh->RecalculateBounds();
  return mesh;
}

// Unit shapes shared by every figure; each part scales its own. Coarse on purpose: a figure is
// a few metres tall on screen. Further off, limbs turn into tubes, heads into coarser balls,
// and the smallest parts go.
struct Shapes {
  std::shared_ptr<Mesh> cube = MeshBuilder::Box({1.0f, 1.0f, 1.0f});
  std::shared_ptr<Mesh> tube = Tube(4);
  FigureSkin::Shape limb{{MeshBuilder::Cylinder(0.5f, 2.0f, 7), tube, Tube(3)}};
  FigureSkin::Shape neck{{limb.levels[0], tube, nullptr}};
  FigureSkin::Shape head{
      {MeshBuilder::Sphere(0.5f, 7, 5), MeshBuilder::Sphere(0.5f, 5, 3), Diamond()}};
  FigureSkin::Shape hand{{head.levels[0], head.levels[2], nullptr}};
  FigureSkin::Shape block{{cube, cube, cube}};
  FigureSkin::Shape foot{{cube, cube, nullptr}};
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

using Paint = FigureSkin::Paint;

void Leg(FigureSkin& body, Transform* hips, const char* side, float x) {
  const std::string s = side;
  Transform* upper = Bone((s + "UpperLeg").c_str(), hips, {x, -0.05f, 0.0f});
  body.AddPart(upper, SharedShapes().limb, {0.0f, -0.22f, 0.0f}, {0.15f, 0.25f, 0.16f},
               Paint::Legs);
  Transform* lower = Bone((s + "LowerLeg").c_str(), upper, {0.0f, -0.43f, 0.0f});
  body.AddPart(lower, SharedShapes().limb, {0.0f, -0.22f, 0.0f}, {0.12f, 0.24f, 0.12f},
               Paint::Legs);
  Transform* foot = Bone((s + "Foot").c_str(), lower, {0.0f, -0.42f, 0.0f});
  body.AddPart(foot, SharedShapes().foot, {0.0f, -0.015f, 0.06f}, {0.1f, 0.07f, 0.25f},
               Paint::Shoes);
}

void Arm(FigureSkin& body, Transform* chest, const char* side, float x, bool bag) {
  const std::string s = side;
  Transform* upper = Bone((s + "UpperArm").c_str(), chest, {x, 0.2f, 0.0f});
  body.AddPart(upper, SharedShapes().limb, {0.0f, -0.14f, 0.0f}, {0.1f, 0.17f, 0.1f}, Paint::Top);
  Transform* lower = Bone((s + "LowerArm").c_str(), upper, {0.0f, -0.29f, 0.0f});
  body.AddPart(lower, SharedShapes().limb, {0.0f, -0.13f, 0.0f}, {0.08f, 0.15f, 0.08f},
               Paint::Skin);
  Transform* hand = Bone((s + "Hand").c_str(), lower, {0.0f, -0.26f, 0.0f});
  body.AddPart(hand, SharedShapes().hand, {0.0f, -0.04f, 0.0f}, {0.08f, 0.1f, 0.05f}, Paint::Skin);
  if (bag) {
    body.AddPart(hand, SharedShapes().block, {0.0f, -0.2f, 0.0f}, {0.08f, 0.26f, 0.3f}, Paint::Bag);
  }
}

}  // namespace

GameObject* BuildHumanFigure(const FigureLook& look, Transform* parent, const char* name,
                             FigureSkin::Drawing drawing) {
  const bool child = look.age == FigureLook::Age::Child;
  const float g = look.girth;

  GameObject* root = GameObject::Create(name, parent);
  root->transform->SetLocalScale(Vector3::One() * look.height);
  FigureSkin& body = *root->AddComponent<FigureSkin>();
  body.SetPaint(Paint::Skin, look.skin);
  body.SetPaint(Paint::Hair, look.hair);
  body.SetPaint(Paint::Top, look.top);
  body.SetPaint(Paint::Legs, look.legs);
  body.SetPaint(Paint::Shoes, look.shoes);
  body.SetPaint(Paint::Bag, {0.3f, 0.18f, 0.1f});
  // The torso's width and depth follow the girth; the limbs hang where the girth puts them.
  body.SetStretch({g, 1.0f, g});
  Transform* hips = Bone("Hips", root->transform, {0.0f, PeopleClips::kHipHeight, 0.0f});
  body.AddPart(hips, SharedShapes().block, {0.0f, 0.0f, 0.0f}, {0.34f, 0.18f, 0.22f}, Paint::Legs,
               true);
  Transform* spine = Bone("Spine", hips, {0.0f, 0.1f, 0.0f});
  Transform* chest = Bone("Chest", spine, {0.0f, 0.22f, 0.0f});
  body.AddPart(chest, SharedShapes().block, {0.0f, 0.02f, 0.0f}, {0.38f, 0.5f, 0.23f}, Paint::Top,
               true);
  Transform* neck = Bone("Neck", chest, {0.0f, 0.28f, 0.0f});
  body.AddPart(neck, SharedShapes().neck, {0.0f, 0.02f, 0.0f}, {0.09f, 0.05f, 0.09f}, Paint::Skin);
  Transform* head = Bone("Head", neck, {0.0f, 0.08f, 0.0f});
  const float headSize = child ? 0.27f : 0.23f;
  body.AddPart(head, SharedShapes().head, {0.0f, 0.11f, 0.0f},
               {headSize * 0.85f, headSize, headSize * 0.95f}, Paint::Skin);
  body.AddPart(head, SharedShapes().head, {0.0f, 0.15f, -0.02f},
               {headSize * 0.92f, headSize * 0.8f, headSize}, Paint::Hair);
  if (look.longHair) {
    body.AddPart(head, SharedShapes().block, {0.0f, 0.02f, -0.09f}, {0.2f, 0.26f, 0.07f},
                 Paint::Hair);
  }
  Arm(body, chest, "Left", -0.23f * g, false);
  Arm(body, chest, "Right", 0.23f * g, look.bag);
  Leg(body, hips, "Left", -0.1f * g);
  Leg(body, hips, "Right", 0.1f * g);

  body.Finish(drawing);
  auto* animator = root->AddComponent<Animator>();
  animator->controller = PeopleClips::Controller();
  return root;
}

}  // namespace wh
