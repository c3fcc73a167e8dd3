/*
 * Turns a seed into a fixed list of passenger recipes, keeping the random choices apart from the
 * building. BuildPassengerTemplates goes through the slots in order with one generator, settles
 * each slot's look and type, and stores copies of them in a prefab's function. Running that
 * function builds the figure, then adds the shadow, trigger box, kinematic body, path follower and
 * Passenger component. The slot number ties the steps together: it decides the type, the age
 * group, the colour of the top and the name.
 */
#include "content/people/PassengerTemplates.h"

#include <fmt/format.h>

#include <array>
#include <memory>

#include "content/audio/ClipLibrary.h"
#include "content/people/FigureLook.h"
#include "content/people/HumanFigure.h"
#include "content/people/PeopleClips.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/packages/waypoints/WaypointsTraveler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "transport/Passenger.h"

namespace wh {
namespace {

constexpr std::array<Color, kPassengerTemplateCount> kTops = {
    Color{0.75f, 0.15f, 0.15f}, Color{0.15f, 0.3f, 0.65f}, Color{0.2f, 0.55f, 0.25f},
    Color{0.85f, 0.65f, 0.15f}, Color{0.5f, 0.2f, 0.55f},  Color{0.9f, 0.9f, 0.88f},
    Color{0.2f, 0.2f, 0.22f},   Color{0.9f, 0.45f, 0.1f},  Color{0.1f, 0.55f, 0.6f},
    Color{0.85f, 0.4f, 0.6f},   Color{0.45f, 0.3f, 0.15f}, Color{0.55f, 0.6f, 0.2f}};

// Who stands in slot i of the pool: men, women, two children and two elderly among them.
Passenger::PassengerType TypeOf(int i) {
  // Slots 5 and 11 are odd, so this test has to come before the even/odd split, which would make
  // both of them women.
  if (i % 6 == 5) return Passenger::Kid;
  return i % 2 == 0 ? Passenger::Male : Passenger::Female;
}

// The random look comes first and the slot's rules then overwrite parts of it. The two elderly
// slots, 4 and 10, are even and so both men.
FigureLook LookOf(int i, Rng& rng) {
  FigureLook look = FigureLook::Random(rng);
  const Passenger::PassengerType type = TypeOf(i);
  if (type == Passenger::Kid) {
    look.age = FigureLook::Age::Child;
    look.height = rng.Range(0.6f, 0.75f);
    look.bag = false;
  } else {
    look.age = i % 6 == 4 ? FigureLook::Age::Elderly : FigureLook::Age::Adult;
    look.height = rng.Range(0.92f, 1.08f);
    if (look.age == FigureLook::Age::Elderly) look.hair = {0.8f, 0.8f, 0.78f};
  }
  look.longHair = type == Passenger::Female;
  // No two of the pool dress alike: the top's shade steps round the colour wheel.
  look.top = kTops[static_cast<size_t>(i)];
  return look;
}

// A dark disc on the ground under the figure, hidden while it rides the bus.
void AddShadow(Transform* underFirstChild, float height) {
  static const std::shared_ptr<Mesh> disc = MeshBuilder::Cylinder(0.35f, 0.01f, 16);
  static const auto dark = std::make_shared<Material>(Color(0, 0, 0, 0.35f), "HumanShadow");
  GameObject* shadow = GameObject::Create("HumanShadow", underFirstChild);
  // The hips sit kHipHeight above the feet in the root's scaled units, so the offset takes that
  // off again. Dividing by the height undoes the scale: at 0.7 the disc lies 0.0143 units up,
  // which is 0.01 m in the world.
  shadow->transform->SetLocalPosition({0, 0.01f / height - PeopleClips::kHipHeight, 0});
  shadow->AddComponent<MeshFilter>()->mesh = disc;
  shadow->AddComponent<MeshRenderer>()->SetSharedMaterial(dark);
}

GameObject* BuildPassenger(const FigureLook& look, Passenger::PassengerType type, int index) {
  GameObject* person = BuildHumanFigure(look, nullptr, fmt::format("Passenger{}", index).c_str());
  person->layer = Engine::Current().GetLayers().NameToLayer("Human");
  // Hips is the first bone made under the root, and AddShadow's offset holds only for that parent.
  AddShadow(person->transform->GetChild(0), look.height);
  auto* body = person->AddComponent<BoxCollider>();
  body->SetSize({0.5f, 1.7f, 0.5f});
  body->SetCenter({0, 0.85f, 0});
  body->SetIsTrigger(true);
  // Moved by its follower, yet it must meet the bus's volumes.
  auto* rigidbody = person->AddComponent<Rigidbody>();
  rigidbody->SetIsKinematic(true);
  rigidbody->SetUseGravity(false);
  auto* traveler = person->AddComponent<WaypointsTraveler>();
  // The stride shrinks with the figure, so the speed must too: at height 0.7 it is 0.7 of
  // kWalkSpeed, and the feet keep pace with the ground.
  traveler->MoveSpeed = PeopleClips::kWalkSpeed * look.height;
  traveler->RotationSpeed = 300.0f;
  auto* passenger = person->AddComponent<Passenger>();
  passenger->passengerType = type;
  passenger->_myBody = person;
  passenger->_helloSound = ClipLibrary::Get().Family(
      type == Passenger::Female ? "voice_hello_female" : "voice_hello_male");
  return person;
}

}  // namespace

std::vector<Prefab> BuildPassengerTemplates(uint64_t seed) {
  std::vector<Prefab> pool;
  Rng rng(seed);
  for (int i = 0; i < kPassengerTemplateCount; ++i) {
    // Drawn here and not inside the function below, so that the look depends on the seed and slot
    // alone, not on when or how often a passenger is built.
    const FigureLook look = LookOf(i, rng);
    const Passenger::PassengerType type = TypeOf(i);
    pool.emplace_back(fmt::format("Passenger{}", i),
                      [look, type, i] { return BuildPassenger(look, type, i); });
  }
  return pool;
}

}  // namespace wh
