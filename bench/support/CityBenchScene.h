// A city-sized scene built from simple meshes for the drawing benchmarks: 2,000 buildings
// (body and roof) in a 50 x 40 grid of blocks 30 m apart, 500 props (lamps and trees along
// the streets), 30 cars and 100 figures, under a day sun, seen from a bus driver's height down
// the main street. Props, cars and figures have layers with draw distances of their own.
// `batched` merges the buildings into chunks (StaticBatch); the rest shares meshes, which the
// renderer draws instanced unless told not to.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/StaticBatch.h"

namespace bench_support {

inline constexpr int kCityBuildings = 2000, kCityProps = 500, kCityCars = 30, kCityFigures = 100;
inline constexpr int kPropLayer = 8, kCarLayer = 9, kFigureLayer = 10;

class CityBenchScene {
 public:
  static void Build(bool batched) {
    using namespace wh;
    RenderSettings& settings = RenderWorld::Current().Settings();
    settings = RenderSettings::DayLook();
    GameObject* root = GameObject::Create("City");
    Transform* r = root->transform;
    AddSunAndCamera(r, settings);

    Piece(r, MeshBuilder::Plane(2000.0f, 2000.0f), Lit(0.3f, 0.45f, 0.25f), {0, 0, 500});
    GameObject* blocks = GameObject::Create("Buildings", r);
    AddBuildings(blocks->transform);
    AddProps(r);
    AddCars(r);
    AddFigures(r);
    // Cells of 200 m: a few dozen chunks per material for the whole city; beyond 150 m each
    // building is drawn as its box.
    if (batched) StaticBatch::Combine(*blocks, 200.0f, 150.0f);
  }

 private:
  static std::shared_ptr<wh::Material> Lit(float red, float green, float blue) {
    return std::make_shared<wh::Material>(wh::Color(red, green, blue), "City");
  }

  static wh::GameObject* Piece(wh::Transform* parent, const std::shared_ptr<wh::Mesh>& mesh,
                               const std::shared_ptr<wh::Material>& material, const wh::Vector3& at,
                               const wh::Vector3& scale = {1, 1, 1}, int layer = 0) {
    wh::GameObject* o = wh::GameObject::Create("Piece", parent);
    o->layer = layer;
    o->transform->SetPosition(at);
    o->transform->SetLocalScale(scale);
    o->AddComponent<wh::MeshFilter>()->mesh = mesh;
    o->AddComponent<wh::MeshRenderer>()->SetSharedMaterial(material);
    return o;
  }

  static void AddSunAndCamera(wh::Transform* r, wh::RenderSettings& settings) {
    using namespace wh;
    GameObject* sun = GameObject::Create("Sun", r);
    sun->transform->SetEulerAngles({50.0f, -30.0f, 0.0f});
    auto* light = sun->AddComponent<Light>();
    light->type = Light::Type::Directional;
    light->intensity = 0.9f;
    settings.sun = light;
    GameObject* eye = GameObject::Create("Main Camera", r);
    eye->tag = "MainCamera";
    eye->transform->SetPosition({-15.0f, 3.0f, 0.0f});
    eye->transform->SetEulerAngles({5.0f, 20.0f, 0.0f});
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 1000.0f;
    camera->layerCullDistances[kPropLayer] = 150.0f;
    camera->layerCullDistances[kCarLayer] = 300.0f;
    camera->layerCullDistances[kFigureLayer] = 120.0f;
  }

  // Block (i % 50, i / 50); sizes vary by a fixed pattern so every run draws the same city.
  static void AddBuildings(wh::Transform* parent) {
    auto body = wh::MeshBuilder::Box({1, 1, 1});
    auto roof = wh::MeshBuilder::RoundedBox({1, 1, 1}, 0.1f, 2);
    const std::vector<std::shared_ptr<wh::Material>> facades = {
        Lit(0.7f, 0.6f, 0.5f), Lit(0.6f, 0.6f, 0.65f), Lit(0.75f, 0.7f, 0.55f),
        Lit(0.5f, 0.35f, 0.3f)};
    auto roofing = Lit(0.3f, 0.3f, 0.32f);
    for (int i = 0; i < kCityBuildings; ++i) {
      const float x = -750.0f + 30.0f * static_cast<float>(i % 50),
                  z = 20.0f + 30.0f * static_cast<float>(i / 50);
      const float w = 12.0f + static_cast<float>((i * 7) % 9), d = 12.0f + (i * 5) % 7,
                  h = 9.0f + static_cast<float>((i * 13) % 31);
      Piece(parent, body, facades[static_cast<size_t>(i % 4)], {x, h * 0.5f, z}, {w, h, d});
      Piece(parent, roof, roofing, {x, h + 0.5f, z}, {w + 0.6f, 1.0f, d + 0.6f});
    }
  }

  // Lamps and trees along the streets between the blocks.
  static void AddProps(wh::Transform* r) {
    auto pole = wh::MeshBuilder::Cylinder(0.1f, 6.0f, 8);
    auto lamp = wh::MeshBuilder::Sphere(0.3f, 8, 6);
    auto trunk = wh::MeshBuilder::Cylinder(0.2f, 3.0f, 8);
    auto crown = wh::MeshBuilder::Sphere(2.0f, 12, 8);
    auto metal = Lit(0.3f, 0.3f, 0.3f), glass = Lit(1.0f, 0.95f, 0.8f),
         bark = Lit(0.4f, 0.3f, 0.2f), leaves = Lit(0.2f, 0.5f, 0.2f);
    for (int i = 0; i < kCityProps; ++i) {
      const float x = -765.0f + 30.0f * static_cast<float>(i % 50),
                  z = 10.0f + 60.0f * static_cast<float>(i / 50);
      if (i % 2 == 0) {
        Piece(r, pole, metal, {x, 3.0f, z}, {1, 1, 1}, kPropLayer);
        Piece(r, lamp, glass, {x, 6.1f, z}, {1, 1, 1}, kPropLayer);
      } else {
        Piece(r, trunk, bark, {x, 1.5f, z}, {1, 1, 1}, kPropLayer);
        Piece(r, crown, leaves, {x, 4.5f, z}, {1, 1, 1}, kPropLayer);
      }
    }
  }

  static void AddCars(wh::Transform* r) {
    auto body = wh::MeshBuilder::RoundedBox({1.8f, 1.4f, 4.2f}, 0.3f, 3);
    auto wheel = wh::MeshBuilder::Cylinder(0.35f, 0.25f, 12);
    auto tyre = Lit(0.1f, 0.1f, 0.1f);
    const std::vector<std::shared_ptr<wh::Material>> paints = {
        Lit(0.8f, 0.1f, 0.1f), Lit(0.1f, 0.2f, 0.7f), Lit(0.9f, 0.9f, 0.9f)};
    for (int i = 0; i < kCityCars; ++i) {
      const float x = i % 2 ? -2.0f : 2.0f, z = 8.0f + 12.0f * static_cast<float>(i);
      wh::GameObject* car =
          Piece(r, body, paints[static_cast<size_t>(i % 3)], {x, 1.0f, z}, {1, 1, 1}, kCarLayer);
      for (int k = 0; k < 4; ++k) {
        wh::GameObject* w = Piece(car->transform, wheel, tyre,
                                  {x + (k % 2 ? 0.9f : -0.9f), 0.35f, z + (k / 2 ? 1.4f : -1.4f)},
                                  {1, 1, 1}, kCarLayer);
        w->transform->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
      }
    }
  }

  static void AddFigures(wh::Transform* r) {
    auto torso = wh::MeshBuilder::Capsule(0.25f, 1.4f, 10, 4);
    auto head = wh::MeshBuilder::Sphere(0.12f, 10, 6);
    auto cloth = Lit(0.3f, 0.35f, 0.5f), skin = Lit(0.9f, 0.75f, 0.6f);
    for (int i = 0; i < kCityFigures; ++i) {
      const float x = i % 2 ? -6.0f : 6.0f, z = 4.0f + 3.0f * static_cast<float>(i);
      Piece(r, torso, cloth, {x, 0.7f, z}, {1, 1, 1}, kFigureLayer);
      Piece(r, head, skin, {x, 1.55f, z}, {1, 1, 1}, kFigureLayer);
    }
  }
};

}  // namespace bench_support
