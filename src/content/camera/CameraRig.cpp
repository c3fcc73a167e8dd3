// The player camera rig and the per-layer draw distances read from the content.
#include "content/camera/CameraRig.h"

#include <nlohmann/json.hpp>

#include "camera/LayValDriving.h"
#include "camera/Torv_Camera.h"
#include "content/environment/RainEffects.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsReader.h"
#include "platform/render/Camera.h"

namespace wh {
namespace {

// Metres: nearer than a metre nothing of a layer would show; beyond 10 km the far clip plane
// (which takes the largest distance) leaves no depth precision for the world.
constexpr NumberBounds kCullDistance{1.0, 10000.0};
// "about" is accepted but not read here, so the file can carry a note without an unknown-key
// warning.
constexpr std::string_view kKnownKeys[] = {"about", "layers"};

}  // namespace

GameObject* BuildCameraRig(Transform* parent) {
  GameObject* rigObject = GameObject::Create(std::string(kCameraRigName), parent);
  // Switched off before any component is added, so the rig is never active while half built.
  rigObject->SetActive(false);
  rigObject->AddComponent<Torv_Camera>();
  // Created before the rain is added, because this object has to be the rig's first child.
  GameObject* cameraObject = GameObject::Create("Main Camera", rigObject->transform);
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 1000.0f;
  cameraObject->AddComponent<AudioListener>();
  BuildCameraRain(rigObject);
  return rigObject;
}

// The holder is returned on every path, so a caller gets a table even when the file could not be
// read.
LayValDriving* BuildDrivingCamLayers(Transform* parent) {
  auto* holder = GameObject::Create("DrivingObjCamLay", parent)->AddComponent<LayValDriving>();
  holder->UpdateLayerNames();
  // The name with its extension goes into the messages; the load itself takes the bare constant.
  const std::string file = fmt::format("{}.json", kDrivingLayersFile);
  std::string error;
  std::optional<nlohmann::json> data =
      Engine::Current().Resources().LoadContentJson(kDrivingLayersFile, &error);
  if (!data) {
    Log::Warning("Per-layer draw distances not loaded ({}); every layer uses the far clip plane",
                 error);
    return holder;
  }
  SettingsReader top(file, "", *data);
  top.WarnUnknownKeys(kKnownKeys);
  const nlohmann::json* layers = top.Object("layers");
  if (!layers) return holder;
  SettingsReader reader = top.Nested("layers", *layers);
  const Layers& names = Engine::Current().GetLayers();
  for (const auto& [name, value] : layers->items()) {
    const int layer = names.NameToLayer(name);
    // Must be checked before the cast below: -1 as a size_t would index far outside the table.
    if (layer < 0) {
      Log::Warning("{}: there is no layer named {:?}; its distance is ignored", file,
                   Abbreviate(name));
      continue;
    }
    LayValDriving::LayInfo& info = holder->LayInfoArray[static_cast<size_t>(layer)];
    // The default flag is cleared only for an accepted number. After a rejected one it stays set,
    // and the loop goes on with the next layer.
    if (reader.Number(name, info.CullDistance, kCullDistance, "the far clip plane"))
      info.UseDefaultCullDistance = false;
  }
  return holder;
}

}  // namespace wh
