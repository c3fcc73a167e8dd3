/*
 * Gives a person a random idle at once, one delayed search for a partner, and another idle each
 * time a timer fills. `OnEnable` sets up the collider and the search, `FindPartner` stores
 * `partnerCivilian` and turns both people, and `Update` reads that field to choose how many idles
 * to draw from.
 */
#include "transport/MenuTerminalCivilianInteraction.h"

#include <array>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"

namespace wh {
namespace {

// Named once, so that a change of idle builds no string.
constexpr std::array<const char*, 4> kIdles = {"Idle 0", "Idle 1", "Idle 2", "Idle 3"};

}  // namespace

void MenuTerminalCivilianInteraction::OnEnable() {
  if (!gameObject->GetComponent<CapsuleCollider>()) {
    auto* capsule = gameObject->AddComponent<CapsuleCollider>();
    capsule->SetHeight(2.0f);
    // Standing on the feet rather than half in the ground, so the body is what is found.
    capsule->SetCenter({0.0f, 1.0f, 0.0f});
  }
  anim = gameObject->GetComponent<Animator>();
  if (anim) anim->Play(kIdles[static_cast<size_t>(Random::Range(0, 2))]);
  // Enabling again restarts the delay, so no more than one search is pending.
  CancelInvoke(partnerSearch_);
  partnerSearch_ = Invoke([this] { FindPartner(); }, kPartnerSearchDelay);
}

void MenuTerminalCivilianInteraction::FindPartner() {
  const uint32_t humans = Engine::Current().GetLayers().GetMask({"Human"});
  Physics::OverlapSphereNonAlloc(transform->Position(), kPartnerSearchRadius, civilians, humans);
  if (civilians.empty() || civilians.front()->gameObject == gameObject) return;
  partnerCivilian = civilians.front()->gameObject;
  Face(gameObject, partnerCivilian.Get());
  Face(partnerCivilian.Get(), gameObject);
}

void MenuTerminalCivilianInteraction::Face(GameObject* who, const GameObject* other) {
  const Vector3 towards = other->transform->Position() - who->transform->Position();
  // Two people on the same spot (closer than 0.0001) give no direction to look in, so the rotation
  // is left as it was.
  if (towards.SqrMagnitude() < 1e-8f) return;
  Quaternion look = Quaternion::LookRotation(towards);
  // x and z carry the tilt. With them zeroed and the rest brought back to unit length, only the
  // turn about the vertical is left, so nobody leans towards a partner standing higher or lower.
  look.x = 0.0f;
  look.z = 0.0f;
  who->transform->SetRotation(look.Normalized());
}

void MenuTerminalCivilianInteraction::Update() {
  timeToChangeAnim += Time::DeltaTime();
  if (timeToChangeAnim < kAnimChangeInterval) return;
  timeToChangeAnim = 0.0f;
  if (!anim) return;
  // The upper bound is never drawn: 2 gives "Idle 0" or "Idle 1", 4 gives the whole table.
  const int variants = partnerCivilian ? 4 : 2;
  anim->CrossFade(kIdles[static_cast<size_t>(Random::Range(0, variants))], kCrossFade);
}

}  // namespace wh
