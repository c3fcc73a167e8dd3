/*
 * Builds a root carrying the switch and the ticker, with the lamp as its child.
 */
#include "content/sandbox/SandboxScene.h"

#include "content/sandbox/LampSwitch.h"
#include "content/sandbox/Ticker.h"

namespace wh {

void BuildSandboxScene(Scene&) {
  GameObject* root = GameObject::Create("Sandbox");
  GameObject* lamp = GameObject::Create("Lamp", root->transform);
  lamp->transform->SetLocalPosition({0.0f, 3.0f, 0.0f});
  // The lamp starts off, so the first toggle lights it.
  lamp->SetActive(false);
  auto* lampSwitch = root->AddComponent<LampSwitch>();
  lampSwitch->lamp = lamp;
  root->AddComponent<Ticker>();
}

}  // namespace wh
