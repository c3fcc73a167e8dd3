/*
 * Resets the current render settings to the day look, then builds a sun, a ground plane, a box and
 * a camera by code under one root object. The scene parameter is not used. The sun's light is also
 * handed to the settings, so the reset has to come first.
 */
#include "content/lookbook/ShadowCheckScene.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"

namespace wh {

void BuildShadowCheckScene(Scene&) {
  RenderSettings& settings = RenderWorld::Current().Settings();
  // Replaces the whole settings value through the reference; done after settings.sun is set below,
  // it would overwrite that pointer.
  settings = RenderSettings::DayLook();
  GameObject* root = GameObject::Create("ShadowCheck");

  GameObject* sun = GameObject::Create("Sun", root->transform);
  // Pitched 45 degrees down and turned to face -x.
  sun->transform->SetEulerAngles({45.0f, -90.0f, 0.0f});
  auto* light = sun->AddComponent<Light>();
  light->type = Light::Type::Directional;
  light->intensity = 1.0f;
  settings.sun = light;

  auto place = [&](const char* name, std::shared_ptr<Mesh> mesh, Color color, Vector3 at) {
    GameObject* o = GameObject::Create(name, root->transform);
    o->transform->SetPosition(at);
    o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(color, name));
  };
  place("Ground", MeshBuilder::Plane(60.0f, 60.0f), Color(0.7f, 0.7f, 0.7f), Vector3::Zero());
  // Centred at height 1, half its size, so it rests on the plane at y = 0. At 45 degrees its
  // shadow reaches 2 units past the face at x = -1, to x = -3.
  place("Box", MeshBuilder::Box({2.0f, 2.0f, 2.0f}), Color(0.8f, 0.3f, 0.2f), {0.0f, 1.0f, 0.0f});

  GameObject* eye = GameObject::Create("Main Camera", root->transform);
  eye->tag = "MainCamera";
  eye->transform->SetPosition({0.0f, 20.0f, 0.0f});
  // Looking straight down with +x to the screen's right and +z up the screen.
  eye->transform->SetEulerAngles({90.0f, 0.0f, 0.0f});
  auto* camera = eye->AddComponent<Camera>();
  camera->fieldOfView = 30.0f;
  camera->clearFlags = Camera::ClearFlags::SolidColor;
}

}  // namespace wh
