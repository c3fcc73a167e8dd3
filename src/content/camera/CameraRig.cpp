#include "content/camera/CameraRig.h"

#include <nlohmann/json.hpp>

#include "camera/LayValDriving.h"
#include "camera/Torv_Camera.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace wh {

GameObject* BuildCameraRig(Transform* parent) {
  GameObject* rigObject = GameObject::Create(std::string(kCameraRigName), parent);
  rigObject->SetActive(false);
  rigObject->AddComponent<Torv_Camera>();
  GameObject* cameraObject = GameObject::Create("Main Camera", rigObject->transform);
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 60.0f;
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 1000.0f;
  cameraObject->AddComponent<AudioListener>();
  return rigObject;
}

LayValDriving* BuildDrivingCamLayers(Transform* parent) {
  auto* holder = GameObject::Create("DrivingObjCamLay", parent)->AddComponent<LayValDriving>();
  holder->UpdateLayerNames();
  const std::string file(kDrivingLayersFile);
  std::string error;
  std::optional<nlohmann::json> data = Engine::Current().Resources().LoadContentJson(file, &error);
  if (!data) {
    Log::Warning("Per-layer draw distances not loaded ({}); every layer uses the far clip plane",
                 error);
    return holder;
  }
  const nlohmann::json* layers =
      data->is_object() && data->contains("layers") ? &(*data)["layers"] : nullptr;
  if (!layers || !layers->is_object()) {
    Log::Warning("{}: expected an object \"layers\" of layer names and distances", file);
    return holder;
  }
  const Layers& names = Engine::Current().GetLayers();
  for (const auto& [name, value] : layers->items()) {
    const int layer = names.NameToLayer(name);
    if (layer < 0) {
      Log::Warning("{}: there is no layer named '{}'", file, name);
      continue;
    }
    if (!value.is_number() || value.get<double>() <= 0.0) {
      Log::Warning("{}: the distance of layer '{}' must be a number above 0, not {}", file, name,
                   value.dump());
      continue;
    }
    LayValDriving::LayInfo& info = holder->LayInfoArray[static_cast<size_t>(layer)];
    info.UseDefaultCullDistance = false;
    info.CullDistance = value.get<float>();
  }
  return holder;
}

}  // namespace wh
