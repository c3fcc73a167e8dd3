/*
 * Builds the people of the menu's terminal: a set of civilian templates and the component that
 * holds them with its limits. The looks are drawn in one random sequence from the seed, so a seed
 * gives the same looks again. Each template carries a function that builds a figure from its
 * stored look. The finished component goes to the terminal layout as the last step.
 */
#include "content/menu/MenuTerminalCrowd.h"

#include <fmt/format.h>

#include "content/menu/MenuTerminalLayout.h"
#include "content/people/FigureLook.h"
#include "content/people/HumanFigure.h"
#include "content/people/PeopleClips.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/packages/waypoints/WaypointsTraveler.h"
#include "transport/MenuTerminalCivilians.h"

namespace wh {
namespace {

constexpr int kAdultTemplates = 10;
constexpr int kKidTemplates = 4;
// Everyone walks at one pace, so that walkers spaced round a circuit stay apart; the walk clip
// plays faster or slower to match each figure's stride.
constexpr float kWalkerSpeed = 1.25f;
// The child's seated clip is made for a child of this height on an adult's seat.
constexpr float kKidHeight = 0.68f;

// Indexes 4 and 9 are elderly and odd ones have long hair, so the mix does not depend on chance.
// These fields are set after the random draw and replace what it chose.
FigureLook AdultLook(int i, Rng& rng) {
  FigureLook look = FigureLook::Random(rng);
  look.age = i % 5 == 4 ? FigureLook::Age::Elderly : FigureLook::Age::Adult;
  look.height = rng.Range(0.93f, 1.07f);
  look.longHair = i % 2 == 1;
  if (look.age == FigureLook::Age::Elderly) look.hair = {0.8f, 0.8f, 0.78f};
  return look;
}

FigureLook KidLook(Rng& rng) {
  FigureLook look = FigureLook::Random(rng);
  look.age = FigureLook::Age::Child;
  look.height = kKidHeight;
  look.bag = false;
  return look;
}

GameObject* BuildCivilian(const FigureLook& look, const std::string& name) {
  GameObject* person = BuildHumanFigure(look, nullptr, name.c_str());
  person->layer = Engine::Current().GetLayers().NameToLayer("Human");
  auto* traveler = person->AddComponent<WaypointsTraveler>();
  traveler->MoveSpeed = kWalkerSpeed;
  traveler->RotationSpeed = 240.0f;
  traveler->ArriveDistance = 0.1f;
  traveler->EndReached = WaypointsTraveler::EndBehaviour::Loop;
  // A shorter figure covers less ground per stride, so its clip must run faster at the shared
  // pace: a child of height 0.68 plays it about 1.47 times as fast as a figure of height 1.
  person->GetComponent<Animator>()->speed = kWalkerSpeed / (PeopleClips::kWalkSpeed * look.height);
  return person;
}

}  // namespace

std::vector<Prefab> BuildMenuCivilianTemplates(uint64_t seed) {
  std::vector<Prefab> templates;
  // One generator serves all the looks in turn, so an extra draw for one template changes those
  // after it.
  Rng rng(seed);
  for (int i = 0; i < kAdultTemplates + kKidTemplates; ++i) {
    // Indexes 0 to 9 become Char0 to Char9, and 10 to 13 become Kid0 to Kid3.
    const bool kid = i >= kAdultTemplates;
    const FigureLook look = kid ? KidLook(rng) : AdultLook(i, rng);
    const std::string name =
        kid ? fmt::format("Kid{}", i - kAdultTemplates) : fmt::format("Char{}", i);
    // Captured by value, since both locals end with this pass of the loop.
    templates.emplace_back(name, [look, name] { return BuildCivilian(look, name); });
  }
  return templates;
}

MenuTerminalCivilians* BuildMenuTerminalCrowd(Transform* parent, MenuCrowdSize size,
                                              uint64_t seed) {
  GameObject* o = GameObject::Create("MenuTerminalCivilians", parent);
  auto* crowd = o->AddComponent<MenuTerminalCivilians>();
  crowd->_maxSittingPassengersAllowed = size.sitting;
  crowd->_maxStandingPassenghersAllowed = size.standing;
  crowd->_maxWalkingPassengersAllowed = size.walking;
  crowd->_mainTerminalPassenegrPrefabs = BuildMenuCivilianTemplates(seed);
  crowd->_spawnedPassengersContainer = GameObject::Create("TerminalPassengers", parent)->transform;
  // Comes last, so the layout receives a component whose limits, templates and container are
  // already set.
  MenuTerminalLayout::Build(parent, *crowd);
  return crowd;
}

}  // namespace wh
