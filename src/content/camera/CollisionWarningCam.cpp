#include "content/camera/CollisionWarningCam.h"

#include "camera/CamViewportFromRect.h"
#include "camera/CollisionCamCheck.h"
#include "content/ui/UiFactory.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace wh {
namespace {

// The object stands a metre beyond the bus's end and two above the middle of its body. The
// volume reaches from half a metre inside the bumper (so nothing pressed against it is missed)
// five metres out, a metre wider than a bus on each side, and from a hand above the ground
// (which must not count) to the roof.
constexpr Vector3 kVolumeCentre{0.0f, -1.85f, 1.25f};
constexpr Vector3 kVolumeSize{4.5f, 2.9f, 5.5f};
// Looking steeply down: the ground from a metre and a half beyond the bumper to about eight.
constexpr float kCameraPitch = 55.0f;
constexpr float kBorder = 6.0f;
const Color kFrameColor{0.98f, 0.75f, 0.1f, 1.0f};

// A hollow frame: the camera's picture shows through the middle, and the interface draws over
// the 3D view, so only the four edges are drawn.
RectTransform* BuildFrame(GameObject* cameraObject) {
  // Under the level's canvas, whose panels (pause, crash) cover the inset view with its frame.
  GameObject* canvas = ui::MakeCanvas("WarningViewCanvas", -1);
  canvas->transform->SetParent(cameraObject->transform, false);
  const Rect& b = kWarningViewBox;
  GameObject* view = ui::MakeBoxPanel(
      "WarningView", canvas, {{0.0f, 1.0f}, {b.x, -b.y}, {b.width, b.height}}, Color::Clear());
  const ui::Box edges[] = {{{0.5f, 1.0f}, {0.0f, kBorder}, {b.width + 2 * kBorder, kBorder}},
                           {{0.5f, 0.0f}, {0.0f, -kBorder}, {b.width + 2 * kBorder, kBorder}},
                           {{0.0f, 0.5f}, {-kBorder, 0.0f}, {kBorder, b.height}},
                           {{1.0f, 0.5f}, {kBorder, 0.0f}, {kBorder, b.height}}};
  for (const ui::Box& edge : edges) ui::MakeImage("Edge", view, edge, kFrameColor);
  return view->GetComponent<RectTransform>();
}

}  // namespace

GameObject* BuildCollisionWarningCam(Transform* parent) {
  Engine::WakeDeferral buildTogether(Engine::Current());
  const Layers& layers = Engine::Current().GetLayers();
  GameObject* root = GameObject::Create(std::string(kCollisionWarningCamName), parent);
  // Queries (the camera's pull-in, the traffic's casts) look past the volume.
  root->layer = Layers::kIgnoreRaycast;
  auto* volume = root->AddComponent<BoxCollider>();
  volume->SetCenter(kVolumeCentre);
  volume->SetSize(kVolumeSize);
  volume->SetIsTrigger(true);
  // A body of its own, so what enters is reported to the volume alone, not to the bus.
  auto* body = root->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);

  GameObject* cameraObject = GameObject::Create("WarningCamera", root->transform);
  cameraObject->transform->SetLocalEulerAngles({kCameraPitch, 0.0f, 0.0f});
  auto* camera = cameraObject->AddComponent<Camera>();
  // The frame is wide: this is about 105 degrees across.
  camera->fieldOfView = 60.0f;
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 60.0f;
  // Over the main view, and cheap: no shadow map of its own, no minimap drawing.
  camera->depth = 10.0f;
  camera->sunShadows = false;
  camera->cullingMask &= ~(1u << layers.NameToLayer("Minimap"));
  auto* follow = cameraObject->AddComponent<CamViewportFromRect>();
  follow->frame = BuildFrame(cameraObject);
  cameraObject->SetActive(false);

  root->AddComponent<CollisionCamCheck>();
  return root;
}

Prefab CollisionWarningCamPrefab() {
  return Prefab(std::string(kCollisionWarningCamName), [] { return BuildCollisionWarningCam(); });
}

}  // namespace wh
