/*
 * Registers one probe that answers for objects carrying a Torv_Camera and leaves the others alone.
 */
#include "content/camera/CameraScriptProbes.h"

#include <fmt/format.h>

#include "camera/Torv_Camera.h"
#include "platform/core/ScriptRunner.h"

namespace wh {
namespace {

const char* ModeName(Torv_Camera::Mode mode) {
  switch (mode) {
    case Torv_Camera::Mode::AttachTo:
      return "AttachTo";
    case Torv_Camera::Mode::AttachTo2nd:
      return "AttachTo2nd";
    case Torv_Camera::Mode::SmoothFollow:
      return "SmoothFollow";
    case Torv_Camera::Mode::MouseOrbit:
      return "MouseOrbit";
    case Torv_Camera::Mode::LookAt:
      return "LookAt";
    case Torv_Camera::Mode::Free:
      return "Free";
  }
  // The switch has no default, so a compiler can warn about an unhandled mode; a value outside the
  // enum ends here.
  return "?";
}

}  // namespace

void RegisterCameraScriptProbes(ScriptRunner& runner) {
  runner.AddProbe([](GameObject& object, ScriptProbe& probe) {
    // An answer already given by another probe is kept.
    if (probe.text) return;
    if (auto* rig = object.GetComponent<Torv_Camera>()) {
      probe.text = fmt::format("{} {}", ModeName(rig->mode), rig->CamCountForUI());
    }
  });
}

}  // namespace wh
