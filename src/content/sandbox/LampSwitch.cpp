/*
 * Flips the lamp's active state from a key press or a console command; both go through Toggle, so
 * the count and the log cover either.
 */
#include "content/sandbox/LampSwitch.h"

namespace wh {

void LampSwitch::Awake() {
  Engine::Current().GetConsole().Register(
      "sandbox.toggle", "switches the sandbox lamp", [this](const std::vector<std::string>&) {
        Toggle();
        return ConsoleResult{true, lamp && lamp->ActiveSelf() ? "lamp on" : "lamp off"};
      });
}

void LampSwitch::OnDestroy() {
  // The command's lambda holds this pointer, so it must go with the component.
  Engine::Current().GetConsole().Unregister("sandbox.toggle");
}

void LampSwitch::Update() {
  if (Input::GetKeyDown(toggleKey)) Toggle();
}

void LampSwitch::Toggle() {
  if (!lamp) return;
  lamp->SetActive(!lamp->ActiveSelf());
  ++toggles;
  Log::Info("Lamp {} after {} toggles", lamp->ActiveSelf() ? "on" : "off", toggles);
}

}  // namespace wh
