/*
 * Hangs a directional light under the given parent, coloured for day or night, and makes it the
 * current render world's sun in place of the one set before.
 */
#include "content/environment/SkyLight.h"

#include "platform/core/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/RenderWorld.h"

namespace wh {

Light* AddSkyLight(Transform* parent, bool night, float dayIntensity, const Vector3& euler) {
  GameObject* sky = GameObject::Create(night ? "Moon" : "Sun", parent);
  sky->transform->SetEulerAngles(euler);
  auto* light = sky->AddComponent<Light>();
  light->type = Light::Type::Directional;
  light->color = night ? Color(0.35f, 0.4f, 0.6f) : Color(1.0f, 0.96f, 0.88f);
  // `dayIntensity` counts only by day; the moon stays at 0.25.
  light->intensity = night ? 0.25f : dayIntensity;
  RenderWorld::Current().Settings().sun = light;
  return light;
}

}  // namespace wh
