/*
 * Builds a pickup as two objects: a parent with the trigger box and ItemCollect, and a child with
 * the visible notes and PickupSpin, so the trigger does not turn with the notes.
 */
#include "content/world/CashPickup.h"

#include "content/world/PickupSpin.h"
#include "game/ItemCollect.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

std::shared_ptr<Material> NoteGreen() {
  // Made on the first call and then shared by every pickup, so a change to this material shows on
  // all of them.
  static const auto material = [] {
    auto m = std::make_shared<Material>(Color(0.25f, 0.75f, 0.3f), "Cash");
    m->emissionColor = Color(0.08f, 0.3f, 0.1f);
    return m;
  }();
  return material;
}

std::shared_ptr<Mesh> NoteStack() {
  static const auto mesh = MeshBuilder::Box({1.4f, 0.5f, 0.8f});
  return mesh;
}

}  // namespace

GameObject* BuildCashPickup(Transform* parent, const Vector3& onRoad) {
  GameObject* pickup = GameObject::Create("Cash", parent);
  pickup->tag = ITriggerInteractions::kTag;
  pickup->layer = Engine::Current().GetLayers().NameToLayer("Interactable");
  // Raised by half the trigger's height of 2.4, so the box reaches from the road surface to 2.4
  // above it.
  pickup->transform->SetPosition(onRoad + Vector3{0.0f, 1.2f, 0.0f});
  auto* trigger = pickup->AddComponent<BoxCollider>();
  trigger->SetSize({3.0f, 2.4f, 3.0f});
  trigger->SetIsTrigger(true);
  pickup->AddComponent<ItemCollect>();

  GameObject* item = GameObject::Create("Notes", pickup->transform);
  // Local to the trigger's centre: 1.2 + 0.2 puts the stack 1.4 above the road.
  item->transform->SetLocalPosition({0.0f, 0.2f, 0.0f});
  item->AddComponent<MeshFilter>()->mesh = NoteStack();
  item->AddComponent<MeshRenderer>()->SetSharedMaterial(NoteGreen());
  item->AddComponent<PickupSpin>();
  return pickup;
}

}  // namespace wh
