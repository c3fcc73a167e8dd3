/*
 * Turns parking layouts into prefabs that can be played. Each prefab first builds the level's
 * plain objects, then finds the start pose, the camera pose and the bay among them by name and
 * wires them into the components it adds. The bay gets its sign and two hidden markings, and the
 * layout's way is copied onto the root. The fixture layouts at the end are plain data that goes
 * through the same path.
 */
#include "content/parking/ParkingLevelPrefab.h"

#include <memory>

#include "content/parking/ParkingLevelWay.h"
#include "content/world/parking/ParkingLevelObjects.h"
#include "parking/ParkingLevel.h"
#include "parking/ParkingSpot.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace wh {
namespace {

// With the default black glow the material adds no light of its own.
std::shared_ptr<Material> Paint(const char* name, Color color, Color glow = Color::Black()) {
  auto m = std::make_shared<Material>(color, name);
  m->emissionColor = glow;
  return m;
}

GameObject* Shape(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> material, const Vector3& localPosition) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform->SetLocalPosition(localPosition);
  o->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return o;
}

// The bay's outline in the marking's colour, a little above the painted white lines it covers,
// with a band across the far end.
GameObject* BayMarking(const char* name, Transform* spot, const ParkingSpotLayout& bay,
                       std::shared_ptr<Material> paint) {
  GameObject* marking = GameObject::Create(name, spot);
  // Half extents, as the marking is centred on the spot: a bay 4.5 m wide and 14 m long has its
  // sides at x = -2.25 and 2.25 and its end at z = 7.
  const float w = bay.width * 0.5f, l = bay.length * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    Shape("Side", marking->transform, MeshBuilder::Box({0.22f, 0.02f, bay.length}), paint,
          {side * w, 0.05f, 0.0f});
  }
  Shape("End", marking->transform, MeshBuilder::Box({bay.width, 0.02f, 0.22f}), paint,
        {0.0f, 0.05f, l});
  // The band lies 1 cm lower than the outline and is 0.4 m narrower than the bay.
  Shape("Band", marking->transform, MeshBuilder::Box({bay.width - 0.4f, 0.02f, 1.2f}), paint,
        {0.0f, 0.04f, l - 1.0f});
  // Both markings start hidden; the spot holds them and one is shown by activating it.
  marking->SetActive(false);
  return marking;
}

// A blue "P" board on a pole beyond the bay's far end, seen from where the bus comes.
GameObject* ParkingSign(Transform* spot, const ParkingSpotLayout& bay) {
  // Function statics, so that the signs of all levels share one set of materials.
  static const auto pole = Paint("SignPole", Color(0.6f, 0.6f, 0.62f));
  static const auto board = Paint("SignBoard", Color(0.1f, 0.35f, 0.9f), Color(0.05f, 0.2f, 0.6f));
  static const auto letter = Paint("SignLetter", Color::White(), Color(0.8f, 0.8f, 0.8f));
  GameObject* sign = GameObject::Create("ParkingSign", spot);
  const float end = bay.length * 0.5f + 0.6f;
  Shape("Pole", sign->transform, MeshBuilder::Cylinder(0.06f, 3.0f, 8), pole, {0, 1.5f, end});
  Shape("Board", sign->transform, MeshBuilder::Box({1.2f, 1.2f, 0.08f}), board, {0, 3.2f, end});
  // The letter is a stem and a block for its bowl. The board's near face lies at end - 0.04, the
  // stem's at end - 0.07 and the bowl's at end - 0.08, so the letter stands out and the two parts'
  // faces do not coincide.
  Shape("P1", sign->transform, MeshBuilder::Box({0.16f, 0.8f, 0.1f}), letter,
        {-0.2f, 3.2f, end - 0.02f});
  Shape("P2", sign->transform, MeshBuilder::Box({0.45f, 0.38f, 0.1f}), letter,
        {0.05f, 3.41f, end - 0.03f});
  return sign;
}

void MakeSpot(Transform* node, const ParkingSpotLayout& bay) {
  static const auto green = Paint("ParkingGreen", Color(0.2f, 0.9f, 0.3f), Color(0.1f, 0.7f, 0.2f));
  static const auto red = Paint("ParkingRed", Color(0.95f, 0.2f, 0.15f), Color(0.7f, 0.1f, 0.05f));
  auto* spot = node->gameObject->AddComponent<ParkingSpot>();
  spot->_parkingSign = ParkingSign(node, bay);
  spot->_greenPakringVisuals = BayMarking("GreenMarking", node, bay, green);
  spot->_redParkingVisuals = BayMarking("RedMarking", node, bay, red);
}

}  // namespace

Prefab ParkingLevelPrefab(const ParkingLevelLayout& layout) {
  const Prefab objects = ParkingLevelObjects::Template(layout);
  // The captures are copies, because the prefab may be built long after the caller's layout is
  // gone.
  return Prefab(objects.name, [objects, layout] {
    GameObject* root = objects.Build();
    if (!root) return root;
    auto* level = root->AddComponent<ParkingLevel>();
    level->_playerVehicleLevelStartPos = root->transform->Find(ParkingLevelObjects::kStartPose);
    level->_camPosOnStart = root->transform->Find(ParkingLevelObjects::kCameraPose);
    // A level without a spot object is still built, only without a `ParkingSpot`.
    if (Transform* spot = root->transform->Find(ParkingLevelObjects::kSpot)) {
      MakeSpot(spot, layout.spot);
    }
    auto* way = root->AddComponent<ParkingLevelWay>();
    // The layout's points are flat, with y holding the world's z: {0, -30} becomes (0, 0, -30).
    for (const Vector2& p : layout.waypoints) way->waypoints.push_back({p.x, 0.0f, p.y});
    way->reverseIn = layout.reverseIn;
    way->reverseFrom = layout.reverseFrom;
    return root;
  });
}

std::vector<Prefab> ParkingLevelPrefabs(const std::vector<ParkingLevelLayout>& levels) {
  std::vector<Prefab> prefabs;
  for (const ParkingLevelLayout& level : levels) prefabs.push_back(ParkingLevelPrefab(level));
  return prefabs;
}

std::vector<ParkingLevelLayout> FixtureParkingLevels() {
  auto bay = [](ParkingLevelLayout& level, float x) {
    // Four bollards a side, at z = -6, -2, 2 and 6. At 3.2 m from the middle they stand 0.95 m
    // outside the edge of a 4.5 m bay.
    for (float z = -6.0f; z <= 6.0f; z += 4.0f) {
      level.obstacles.push_back({ParkingObstacleKind::Bollard, {x - 3.2f, 0, z}});
      level.obstacles.push_back({ParkingObstacleKind::Bollard, {x + 3.2f, 0, z}});
    }
  };
  ParkingLevelLayout straight;
  straight.name = "Fixture straight in";
  straight.start = {{0, 0, -30}, 0.0f};
  straight.overview = {{18, 14, 10}, {0, 0, -10}};
  straight.spot = {{0, 0, 0}, 0.0f, 4.5f, 14.0f};
  bay(straight, 0.0f);
  straight.waypoints = {{0, -30}, {0, 0}};
  ParkingLevelLayout reverse;
  reverse.index = 1;
  reverse.name = "Fixture reverse in";
  reverse.start = {{0, 0, -30}, 0.0f};
  reverse.overview = {{-18, 14, -20}, {6, 0, -5}};
  reverse.spot = {{12, 0, 0}, 180.0f, 4.5f, 14.0f};
  bay(reverse, 12.0f);
  // The bay is turned by 180 degrees, so its forward end lies at z = -7, and the barrier stands 3
  // m beyond it, on the side the bus starts from.
  reverse.obstacles.push_back({ParkingObstacleKind::Barrier, {12, 0, -10}});
  return {straight, reverse};
}

}  // namespace wh
