/*
 * Provides two console commands: one attaches the warning camera to the player's bus, the other
 * reports which interface elements its inset view would cover at a given window size. Both find
 * the bus through Torv_SceneManager and the camera by its name under that bus, so the layout can
 * be checked only once a camera is attached. The check sets another screen size for a moment,
 * measures the frame and the interface nodes at that size, and puts the old size back.
 */
#include "content/camera/WarningViewCommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "content/camera/CollisionWarningCam.h"
#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberParsing.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

// Walks up from the object and puts each parent's name in front, so the path starts at the topmost
// object, as in "Canvas/Panel/Label".
std::string PathOf(const GameObject* object) {
  std::string path = object->name;
  for (const GameObject* o = object->ParentObject(); o; o = o->ParentObject())
    path = o->name + "/" + path;
  return path;
}

// The walk starts at the object itself, so `root` counts as being under itself.
bool Under(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->ParentObject())
    if (o == root) return true;
  return false;
}

// Something a player sees: an image or a text with some colour left after its groups' alpha.
bool Drawn(const UiSystem::Node& node) {
  if (!node.rect || node.alpha <= 0.0f) return false;
  const auto* image = node.object->GetComponent<Image>();
  if (image && image->IsEnabled() && image->color.a > 0.0f) return true;
  // A disabled or clear image does not settle it: the same object may still carry a visible text.
  const auto* text = node.object->GetComponent<Text>();
  return text && text->IsEnabled() && text->color.a > 0.0f && !text->text.empty();
}

bool Overlap(const Rect& a, const Rect& b) {
  // The comparisons are strict, so rectangles that only share an edge do not overlap: one ending
  // at x 926 and one starting at 926 are clear of each other.
  return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

// The frame with its border, which must keep clear as much as the picture inside it.
Rect WithBorder(const RectTransform& view) {
  Rect outer = view.ScreenRect();
  // Joins the direct children, which are the four edges made by BuildFrame. In reference units the
  // 400 by 168 view grows by 6 on each side, to 412 by 180.
  for (Transform* edge : view.transform->Children()) {
    if (auto* rect = edge->gameObject->GetComponent<RectTransform>()) {
      const Rect r = rect->ScreenRect();
      outer = Rect::MinMaxRect(std::min(outer.XMin(), r.XMin()), std::min(outer.YMin(), r.YMin()),
                               std::max(outer.XMax(), r.XMax()), std::max(outer.YMax(), r.YMax()));
    }
  }
  return outer;
}

// Window sizes the engine accepts on its command line.
std::optional<int> ParseSize(const std::string& text) {
  const std::optional<long long> n = ParseWholeNumber(text);
  // Both limits are accepted: 64 and 16384 pass, 63 and 16385 do not. The range is tested before
  // the cast, so the value is known to fit an int.
  if (!n || *n < 64 || *n > 16384) return std::nullopt;
  return static_cast<int>(*n);
}

// A cone standing two metres behind the bus's back, where the rear warning view sees it.
void PlaceConeBehind(Transform& bus) {
  const auto* body = bus.Find("HumanCollider");
  const auto* box = body ? body->gameObject->GetComponent<BoxCollider>() : nullptr;
  // The box's length along z gives the distance: a 12 m box puts the cone 6 + 2 = 8 m behind the
  // bus's position. Without the child or its box, 6 m is taken as the half length.
  const float halfLength = box ? box->size().z * 0.5f : 6.0f;
  GameObject* cone = GameObject::Create("WarningCheckCone");
  // The 0.4 m is half the cone's height, so it stands on the ground when the bus's position is at
  // ground level.
  cone->transform->SetPosition(bus.Position() - bus.Forward() * (halfLength + 2.0f) +
                               Vector3(0.0f, 0.4f, 0.0f));
  cone->AddComponent<MeshFilter>()->mesh = MeshBuilder::Cylinder(0.3f, 0.8f, 16);
  cone->AddComponent<MeshRenderer>()->SetSharedMaterial(
      std::make_shared<Material>(Color(1.0f, 0.42f, 0.05f), "Cone"));
  auto* capsule = cone->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.3f);
  capsule->SetHeight(0.8f);
}

ConsoleResult AttachWarningCam(const std::vector<std::string>& args) {
  constexpr const char* kUsage = "usage: camera.warning-cam [cone-behind]";
  const bool cone = args.size() == 1 && args[0] == "cone-behind";
  if (args.size() > 1 || (args.size() == 1 && !cone)) return {false, kUsage};
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr;
  if (!bus) return {false, "camera.warning-cam: there is no player bus"};
  // Placed before the test for an existing camera, so a bus that already has one still gets its
  // cone. Each such call adds another.
  if (cone) PlaceConeBehind(*bus);
  // Counts as success, so a script may repeat the command without failing or getting a second
  // camera.
  if (PlayerBusWarningCam()) return {true, "camera.warning-cam: the bus already has one"};
  Engine::Current().Instantiate(CollisionWarningCamPrefab(), bus);
  return {true, "camera.warning-cam: attached to the player bus"};
}

ConsoleResult CheckLayout(const std::vector<std::string>& args) {
  constexpr const char* kUsage = "usage: camera.warning-layout WIDTH HEIGHT";
  if (args.size() != 2) return {false, kUsage};
  const std::optional<int> width = ParseSize(args[0]), height = ParseSize(args[1]);
  if (!width || !height) {
    return {false, fmt::format("camera.warning-layout: '{} {}' is not a screen size in pixels; {}",
                               args[0], args[1], kUsage)};
  }
  GameObject* cam = PlayerBusWarningCam();
  if (!cam) return {false, "camera.warning-layout: the player bus has no warning camera"};
  Rect frame;
  const std::vector<WarningViewClash> clashes = WarningViewClashes(*cam, *width, *height, frame);
  std::string report = fmt::format("warning view at {}x{}: x {:.0f} y {:.0f} w {:.0f} h {:.0f}",
                                   *width, *height, frame.x, frame.y, frame.width, frame.height);
  if (clashes.empty()) return {true, report + ", clear of the interface"};
  // Any clash makes the command fail, and the report lists every covered element on a line of its
  // own.
  for (const WarningViewClash& c : clashes) {
    report += fmt::format("\n  covers {} (x {:.0f} y {:.0f} w {:.0f} h {:.0f})", c.path, c.drawn.x,
                          c.drawn.y, c.drawn.width, c.drawn.height);
  }
  return {false, report};
}

}  // namespace

// Null when there is no registry, no player bus or no camera under it; callers have to test for
// it.
GameObject* PlayerBusWarningCam() {
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr;
  Transform* cam = bus ? bus->Find(kCollisionWarningCamName) : nullptr;
  return cam ? cam->gameObject : nullptr;
}

// `frame` is an output, written only once the view has been found.
std::vector<WarningViewClash> WarningViewClashes(GameObject& warningCam, int width, int height,
                                                 Rect& frame) {
  std::vector<WarningViewClash> clashes;
  Transform* view = warningCam.transform->Find(kWarningViewPath);
  auto* rect = view ? view->gameObject->GetComponent<RectTransform>() : nullptr;
  if (!rect) return clashes;
  // The view's parent is the warning camera's own canvas. Its nodes are skipped below, or the
  // frame's edges would be reported as covered by the frame itself.
  const GameObject* ownCanvas = view->Parent()->gameObject;
  InputState& input = Engine::Current().GetInput();
  const int oldWidth = input.ScreenWidth(), oldHeight = input.ScreenHeight();
  // The frame and the nodes must both be measured between this call and the one that restores the
  // size, or they would be compared at different window sizes.
  input.SetScreenSize(width, height);
  frame = WithBorder(*rect);
  UiSystem::Get().ForEachNode([&](const UiSystem::Node& node) {
    if (Under(node.object, ownCanvas) || !Drawn(node)) return;
    // A clipped node is tested and reported by its clip rectangle, not by its full one.
    const Rect drawn = node.clipped ? node.clip : node.screenRect;
    if (Overlap(frame, drawn)) clashes.push_back({PathOf(node.object), drawn});
  });
  input.SetScreenSize(oldWidth, oldHeight);
  return clashes;
}

// The handlers are in the unnamed namespace, so these names are the only way to reach them.
void RegisterWarningViewCommands(Console& console) {
  console.Register("camera.warning-cam",
                   "camera.warning-cam [cone-behind]  - attaches a collision-warning camera to "
                   "the player bus (and stands a cone behind it)",
                   AttachWarningCam);
  console.Register("camera.warning-layout",
                   "camera.warning-layout WIDTH HEIGHT  - lists the interface elements the "
                   "warning camera's inset view would cover at that window size",
                   CheckLayout);
}

}  // namespace wh
