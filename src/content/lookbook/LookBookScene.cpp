// The look-book. The main camera stands at (-5, 3, -1) looking along +z, pitched 10 degrees
// down: the emissive box fills the middle of the picture, the sky the top and grass the
// bottom-left corner (the screenshot test samples those three).
#include "content/lookbook/LookBookScene.h"

#include <vector>

#include "content/environment/SkyLight.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"

namespace wh {
namespace {

// Mesh and material are taken by value and moved in, so a caller can hand over a fresh one or keep
// its own pointer and share it, as the lane dashes do with their material.
GameObject* Solid(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> material, const Vector3& position,
                  const Vector3& euler = Vector3::Zero()) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform->SetPosition(position);
  go->transform->SetEulerAngles(euler);
  go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return go;
}

std::shared_ptr<Material> Lit(Color c, const char* name) {
  return std::make_shared<Material>(c, name);
}

// Day and night build the same objects in the same places; the flag changes only the settings, the
// sky light and the strength of lamps and flares.
void Build(bool night) {
  RenderSettings& settings = RenderWorld::Current().Settings();
  // Replaces the whole settings of the current render world, including whatever an earlier scene
  // left there.
  settings = night ? RenderSettings::NightLook() : RenderSettings::DayLook();

  GameObject* root = GameObject::Create("LookBook");
  Transform* r = root->transform;

  AddSkyLight(r, night);

  GameObject* cameraObject = GameObject::Create("Main Camera", r);
  cameraObject->tag = "MainCamera";
  // The emissive box shares this x. Pitched 10 degrees down, the middle of the view meets the
  // box's front face, 11.75 m ahead, at a height of about 0.93 m, well inside its 2.5 m. Moving
  // either one shifts what the test samples.
  cameraObject->transform->SetPosition({-5.0f, 3.0f, -1.0f});
  cameraObject->transform->SetEulerAngles({10.0f, 0.0f, 0.0f});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  // The ground ends at z = 300, about 301 m ahead, so this plane doesn't cut it off.
  camera->farClipPlane = 400.0f;

  // Ground and road.
  auto grass = Lit({0.32f, 0.56f, 0.24f}, "Grass");
  grass->mainTexture = Texture2D::Noise(128, 11, Color32(200, 220, 190), Color32(255, 255, 255));
  // The plane lays the texture once over its 400 m and this repeats it 40 times, so one tile
  // covers 10 m.
  grass->mainTextureScale = {40.0f, 40.0f};
  Solid("Ground", r, MeshBuilder::Plane(400.0f, 400.0f, 1, 1.0f), grass, {0.0f, 0.0f, 100.0f});
  auto asphalt = Lit({0.22f, 0.22f, 0.24f}, "Asphalt");
  asphalt->SetColor("_SpecColor", Color(0.05f, 0.05f, 0.05f));
  std::vector<Vector3> roadPath;
  // 25 points, 10 m apart, from z = -20 to 220. The road is straight up to point 12 at z = 100,
  // then bends to the right with the square of the step: 0.4 m at point 13, 57.6 m at point 24.
  // The square starts from zero, so the bend joins the straight without a kink.
  for (int i = 0; i <= 24; ++i) {
    const float z = -20.0f + i * 10.0f;
    roadPath.push_back({i > 12 ? (i - 12) * (i - 12) * 0.4f : 0.0f, 0.0f, z});
  }
  Solid("Road", r, MeshBuilder::RoadStrip(roadPath, 7.0f, 0.1f, 0.01f), asphalt, Vector3::Zero());
  auto marking = std::make_shared<Material>(Color(0.95f, 0.95f, 0.9f), "Marking");
  // Twelve dashes from z = -15 to 95, which keeps them on the straight part: they all lie at x = 0
  // and would leave the middle of the road in the bend.
  for (int i = 0; i < 12; ++i) {
    Solid("Dash", r, MeshBuilder::Box({0.15f, 0.02f, 2.0f}), marking,
          {0.0f, 0.02f, -15.0f + i * 10.0f});
  }

  // Solids of every procedural shape.
  Solid("Red Box", r, MeshBuilder::Box({2.0f, 2.0f, 2.0f}), Lit({0.8f, 0.15f, 0.12f}, "Red"),
        {6.0f, 1.0f, 14.0f}, {0.0f, 25.0f, 0.0f});
  // Spans z = 25 to 35 and y = 0.3 to 3.3. The windscreen and the lamps below are placed by these
  // numbers and have to move with the body.
  Solid("Bus Body", r, MeshBuilder::RoundedBox({2.5f, 3.0f, 10.0f}, 0.35f),
        Lit({0.95f, 0.75f, 0.1f}, "Bus Yellow"), {2.0f, 1.8f, 30.0f});
  auto glass = std::make_shared<Material>(Color(0.55f, 0.75f, 0.9f, 0.45f), "Glass");
  // The alpha of 0.45 needs this blend mode to let the body show through.
  glass->blendMode = Material::BlendMode::Transparent;
  glass->SetColor("_SpecColor", Color(0.8f, 0.8f, 0.8f));
  // Its outer face is at z = 24.955, a little in front of the body's at 25, so the two don't
  // flicker through each other.
  Solid("Bus Windscreen", r, MeshBuilder::Box({2.3f, 1.2f, 0.05f}), glass, {2.0f, 2.4f, 24.98f});
  Solid("Blue Cylinder", r, MeshBuilder::Cylinder(0.8f, 3.0f), Lit({0.15f, 0.3f, 0.85f}, "Blue"),
        {8.0f, 1.5f, 22.0f});
  Solid("Grey Sphere", r, MeshBuilder::Sphere(1.2f), Lit({0.7f, 0.7f, 0.72f}, "Grey"),
        {-9.0f, 1.2f, 20.0f});
  Solid("Bollard", r, MeshBuilder::Capsule(0.3f, 1.4f), Lit({0.9f, 0.9f, 0.9f}, "White"),
        {-3.0f, 0.7f, 9.0f});
  auto emissive = std::make_shared<Material>(Color::Black(), "Emissive");
  emissive->emissionColor = {1.0f, 0.1f, 0.8f, 1.0f};
  // Black and unlit, so the box shows its emission colour whatever the lights do, by day as by
  // night.
  emissive->lit = false;
  Solid("Emissive Box", r, MeshBuilder::Box({2.5f, 2.5f, 2.5f}), emissive, {-5.0f, 1.25f, 12.0f});

  // Street lamps: a post, a point light and a glow each.
  auto post = Lit({0.25f, 0.25f, 0.28f}, "Lamp Post");
  for (int i = 0; i < 4; ++i) {
    // The posts stand at z = 6, 24, 42 and 60, one metre outside the edge of the 7 m road, whose
    // half width is 3.5.
    const Vector3 base{4.5f, 0.0f, 6.0f + i * 18.0f};
    Solid("Lamp Post", r, MeshBuilder::Cylinder(0.08f, 5.0f, 8), post, base + Vector3(0, 2.5f, 0));
    GameObject* lamp = GameObject::Create("Street Light", r);
    // At the top of the 5 m post, moved 0.6 m towards the road.
    lamp->transform->SetPosition(base + Vector3(-0.6f, 5.0f, 0.0f));
    auto* light = lamp->AddComponent<Light>();
    light->type = Light::Type::Point;
    light->color = {1.0f, 0.8f, 0.5f};
    // By day the light stays in the scene at zero strength instead of being left out, so both
    // versions hold the same objects.
    light->intensity = night ? 2.0f : 0.0f;
    light->range = 12.0f;
    auto* glow = lamp->AddComponent<LensFlare>();
    glow->color = {1.0f, 0.8f, 0.5f};
    glow->brightness = night ? 1.0f : 0.0f;
    glow->size = 0.6f;
  }

  // The bus's lamps: headlight spots and flares, brake lights and indicators.
  for (int side = -1; side <= 1; side += 2) {
    GameObject* head = GameObject::Create("Headlight", r);
    head->transform->SetPosition({2.0f + side * 0.9f, 0.8f, 24.9f});
    // Turned round to face the camera, as the bus does, and tipped 8 degrees down: from 0.8 m up
    // the middle of the beam meets the road about 5.7 m ahead.
    head->transform->SetEulerAngles({8.0f, 180.0f, 0.0f});
    auto* spot = head->AddComponent<Light>();
    spot->type = Light::Type::Spot;
    spot->range = 25.0f;
    spot->spotAngle = 50.0f;
    spot->intensity = night ? 2.5f : 0.0f;
    auto* flare = head->AddComponent<LensFlare>();
    // Unlike the spot, the flare keeps half its brightness by day.
    flare->brightness = night ? 1.0f : 0.5f;
    flare->size = 0.35f;
    GameObject* indicator = GameObject::Create(side < 0 ? "Left Indicator" : "Right Indicator", r);
    indicator->transform->SetPosition({2.0f + side * 1.2f, 1.2f, 24.9f});
    auto* amber = indicator->AddComponent<LensFlare>();
    amber->color = {1.0f, 0.55f, 0.05f};
    amber->size = 0.3f;
    GameObject* brake = GameObject::Create("Brake Light", r);
    // Just behind the rear face at z = 35, so the flare isn't buried in the body.
    brake->transform->SetPosition({2.0f + side * 1.0f, 0.8f, 35.05f});
    auto* red = brake->AddComponent<LensFlare>();
    red->color = {1.0f, 0.05f, 0.05f};
    red->brightness = 0.6f;
    red->size = 0.3f;
  }

  // Smoke from a chimney.
  Solid("Chimney", r, MeshBuilder::Cylinder(0.4f, 4.0f, 12), Lit({0.5f, 0.3f, 0.25f}, "Brick"),
        {10.0f, 2.0f, 40.0f});
  GameObject* smoke = GameObject::Create("Smoke", r);
  // The chimney is 4 m tall, so the smoke starts 0.2 m above its rim.
  smoke->transform->SetPosition({10.0f, 4.2f, 40.0f});
  // Tips the forward axis straight up, so that the cone of smoke rises.
  smoke->transform->SetEulerAngles({-90.0f, 0.0f, 0.0f});
  auto* particles = smoke->AddComponent<ParticleSystem>();
  // A fixed seed keeps the random draws the same from run to run, which pictures meant for
  // comparison need.
  particles->randomSeed = 5;
  particles->rateOverTime = 30.0f;
  // With 30 new puffs a second living 3 to 5 seconds, some 90 to 150 are in the air once the plume
  // has settled.
  particles->startLifetime = {3.0f, 5.0f};
  particles->startSpeed = {0.8f, 1.6f};
  particles->startSize = {0.6f, 1.0f};
  particles->startRotation = {0.0f, 360.0f};
  particles->startColor = {0.75f, 0.75f, 0.78f, 0.6f};
  particles->shapeRadius = 0.3f;
  particles->shapeAngle = 12.0f;
  particles->endSizeMultiplier = 3.0f;
  particles->endAlphaMultiplier = 0.0f;

  // The route, as the minimap draws it, just above the road.
  GameObject* route = GameObject::Create("Route", r);
  auto* line = route->AddComponent<LineRenderer>();
  std::vector<Vector3> routePoints;
  // Moves the line to the middle of the right lane, half of the 3.5 m half width. The shift is
  // along world x, in the bend too. At 0.05 m up it clears the dashes, whose tops are at 0.03.
  for (const Vector3& p : roadPath) routePoints.push_back(p + Vector3(1.75f, 0.05f, 0.0f));
  line->SetPositions(routePoints);
  line->startWidth = line->endWidth = 0.4f;
  line->startColor = {0.2f, 0.6f, 1.0f, 0.9f};
  line->endColor = {0.2f, 1.0f, 0.4f, 0.9f};

  // The minimap's camera: straight down over the main camera, into a texture.
  GameObject* minimap = GameObject::Create("Minimap Camera", r);
  minimap->transform->SetPosition({-5.0f, 80.0f, 20.0f});
  minimap->transform->SetEulerAngles({90.0f, 0.0f, 0.0f});
  auto* mapCamera = minimap->AddComponent<Camera>();
  mapCamera->orthographic = true;
  mapCamera->orthographicSize = 40.0f;
  // A plain background instead of the sky, for the map alone; the main camera keeps its own
  // setting.
  mapCamera->clearFlags = Camera::ClearFlags::SolidColor;
  mapCamera->backgroundColor = {0.1f, 0.1f, 0.12f, 1.0f};
  mapCamera->farClipPlane = 200.0f;
  // Has to be set before the interface is built below, which takes its pointer from here. The
  // texture is square to match the square frame.
  mapCamera->targetTexture = std::make_shared<RenderTexture>(256, 256);

  // The interface shows the minimap's texture in the top-right corner.
  Canvas* overlay = UiBuilder::CreateCanvas("Overlay");
  // The canvas is created without a parent, so it doesn't hang under the LookBook root like the
  // other objects.
  RectTransform* frame = UiBuilder::CreateRect("Minimap", overlay->transform, {300.0f, 300.0f});
  frame->Place({1.0f, 1.0f}, {-170.0f, -170.0f}, {300.0f, 300.0f});
  // Camera and image share one texture, so what the camera draws shows up here without a copy.
  frame->gameObject->AddComponent<RawImage>()->texture = mapCamera->targetTexture;
}

}  // namespace

void BuildLookBookScene(Scene&) {
  Build(false);
}
void BuildLookBookNightScene(Scene&) {
  Build(true);
}

}  // namespace wh
