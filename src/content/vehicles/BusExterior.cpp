#include "content/vehicles/BusExterior.h"

#include <algorithm>
#include <vector>

#include "content/vehicles/BusPart.h"
#include "content/vehicles/MeshMerger.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshBuilder.h"

namespace wh {
namespace {

struct Gap {
  float z0;
  float z1;
};

// The wheel openings along the body, front to back, merged where they touch.
std::vector<Gap> WheelGaps(const BusSettings& s) {
  std::vector<Gap> gaps;
  for (const BusAxle& a : s.axles)
    gaps.push_back({a.z - s.wheelRadius - 0.12f, a.z + s.wheelRadius + 0.12f});
  std::sort(gaps.begin(), gaps.end(), [](const Gap& a, const Gap& b) { return a.z0 < b.z0; });
  std::vector<Gap> merged;
  for (const Gap& g : gaps) {
    if (!merged.empty() && g.z0 <= merged.back().z1) {
      merged.back().z1 = std::max(merged.back().z1, g.z1);
    } else {
      merged.push_back(g);
    }
  }
  return merged;
}

// Upper body over the arches, and skirts between the wheel openings; the openings are lined
// dark so the wheels stand in a recess.
void AddBody(MeshMerger& paint, MeshMerger& trim, const BusSettings& s, const BusShape& b) {
  const float upper = b.height - b.archTop + 0.1f;
  paint.Add(MeshBuilder::RoundedBox({b.width, upper, b.length}, 0.32f, 4),
            {0.0f, b.archTop - 0.1f + upper * 0.5f, 0.0f});
  const float skirtH = b.archTop - b.bottom;
  float from = b.rear;
  auto skirt = [&](float z0, float z1) {
    if (z1 - z0 < 0.05f) return;
    const bool end = z0 <= b.rear + 0.01f || z1 >= b.front - 0.01f;
    paint.Add(MeshBuilder::RoundedBox({b.width, skirtH, z1 - z0}, end ? 0.25f : 0.04f, 3),
              {0.0f, b.bottom + skirtH * 0.5f, (z0 + z1) * 0.5f});
  };
  for (const Gap& g : WheelGaps(s)) {
    skirt(from, std::max(from, g.z0));
    trim.Add(MeshBuilder::Box({b.width - 0.9f, skirtH + 0.1f, g.z1 - g.z0}),
             {0.0f, b.bottom + skirtH * 0.5f + 0.05f, (g.z0 + g.z1) * 0.5f});
    // The arch lip: a dark band along the opening's top edge on each side.
    for (float side : {-1.0f, 1.0f}) {
      trim.Add(MeshBuilder::Box({0.04f, 0.08f, g.z1 - g.z0 + 0.1f}),
               {side * (b.HalfWidth() + 0.01f), b.archTop - 0.06f, (g.z0 + g.z1) * 0.5f});
    }
    from = std::max(from, g.z1);
  }
  skirt(from, b.front);
}

// Glass bands, the pillars between the panes, and the front and rear screens.
void AddGlazing(MeshMerger& glass, MeshMerger& trim, const BusShape& b) {
  const float winH = b.windowTop - b.windowBottom;
  const float winY = (b.windowTop + b.windowBottom) * 0.5f;
  const float z0 = b.rear + 0.55f;
  const float z1 = b.front - 0.45f;
  const float doorRear = b.doorZ - b.doorWidth * 0.5f - 0.1f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (b.HalfWidth() + 0.012f);
    // The door side has no pane across the door.
    const float end = side > 0.0f ? doorRear : z1;
    glass.Add(MeshBuilder::Box({0.02f, winH, end - z0}), {x, winY, (z0 + end) * 0.5f});
    if (side > 0.0f) {
      const float front0 = b.doorZ + b.doorWidth * 0.5f + 0.1f;
      if (z1 > front0)
        glass.Add(MeshBuilder::Box({0.02f, winH, z1 - front0}), {x, winY, (front0 + z1) * 0.5f});
    }
    const int panes = std::max(2, static_cast<int>((end - z0) / 1.35f));
    for (int i = 0; i <= panes; ++i) {
      const float z = z0 + (end - z0) * i / panes;
      trim.Add(MeshBuilder::Box({0.03f, winH + 0.02f, 0.09f}), {x + side * 0.012f, winY, z});
    }
    // Frame lines above and below the band.
    for (float y : {b.windowBottom, b.windowTop}) {
      trim.Add(MeshBuilder::Box({0.03f, 0.05f, z1 - z0}), {x + side * 0.01f, y, (z0 + z1) * 0.5f});
    }
  }
  // The windscreen reaches lower than the side windows so the driver sees the kerb.
  const float screenBottom = std::max(b.archTop + 0.1f, b.floorY + 0.55f);
  const float screenTop = b.height - 0.5f;
  glass.Add(MeshBuilder::Box({b.width - 0.22f, screenTop - screenBottom, 0.02f}),
            {0.0f, (screenTop + screenBottom) * 0.5f, b.front + 0.012f});
  trim.Add(MeshBuilder::Box({0.08f, screenTop - screenBottom, 0.03f}),
           {0.0f, (screenTop + screenBottom) * 0.5f, b.front + 0.02f});
  glass.Add(MeshBuilder::Box({b.width - 0.5f, winH * 0.8f, 0.02f}),
            {0.0f, b.windowTop - winH * 0.4f, b.rear - 0.012f});
}

void AddBumpersAndMirrors(MeshMerger& trim, Transform* model, const BusShape& b,
                          const BusLivery& livery) {
  for (float end : {b.front, b.rear}) {
    const float dir = end > 0.0f ? 1.0f : -1.0f;
    trim.Add(MeshBuilder::RoundedBox({b.width + 0.04f, 0.32f, 0.22f}, 0.08f, 3),
             {0.0f, b.bottom + 0.2f, end + dir * 0.05f});
  }
  // Mirrors on arms from the front corners, at the driver's eye height.
  Transform* mirrors = BusNode("SideMirrors", model, Vector3::Zero());
  const float y = b.windowTop - 0.35f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (b.HalfWidth() + 0.3f);
    trim.Add(MeshBuilder::Box({0.34f, 0.05f, 0.05f}),
             {side * (b.HalfWidth() + 0.14f), y + 0.25f, b.front - 0.05f});
    Transform* mirror =
        BusNode(side < 0.0f ? "LeftMirror" : "RightMirror", mirrors, {x, y, b.front - 0.05f});
    // The housing belongs to the body; the glass is drawn only for the interior views (the
    // first child of each mirror: the rain look swaps its material).
    trim.Add(MeshBuilder::RoundedBox({0.24f, 0.46f, 0.1f}, 0.04f, 2), {x, y, b.front - 0.05f});
    BusPart("Glass", mirror, MeshBuilder::Box({0.2f, 0.4f, 0.03f}), livery.glass,
            {0.0f, 0.0f, -0.05f});
  }
  mirrors->gameObject->SetActive(false);
}

// An indicator's glow, dark until the bus's effects blink it.
void IndicatorGlow(Transform* side, const Vector3& at) {
  GameObject* glow = GameObject::Create("Glow", side);
  glow->transform->SetLocalPosition(at);
  auto* flare = glow->AddComponent<LensFlare>();
  flare->color = Color{1.0f, 0.55f, 0.1f, 1.0f};
  flare->size = 0.3f;
  flare->brightness = 0.0f;
}

// Lamps: head and tail lamps are static glows; brake lamps and each side's indicators are
// nodes of their own so they can light. Each indicator lamp (front, rear, and on the flank
// ahead of the door) carries a glow.
void AddLamps(Transform* root, const BusShape& b, const BusLivery& l) {
  Transform* lamps = BusNode("Lamps", root, Vector3::Zero());
  const float lampY = b.bottom + 0.55f;
  const float x = b.HalfWidth() - 0.32f;
  MeshMerger head, tail, brake, left, right;
  std::vector<Vector3> leftGlows, rightGlows;
  for (float side : {-1.0f, 1.0f}) {
    head.Add(MeshBuilder::RoundedBox({0.42f, 0.2f, 0.06f}, 0.05f, 2),
             {side * x, lampY, b.front + 0.01f});
    tail.Add(MeshBuilder::Box({0.16f, 0.45f, 0.05f}),
             {side * (x + 0.05f), lampY + 0.5f, b.rear - 0.01f});
    brake.Add(MeshBuilder::Box({0.16f, 0.2f, 0.05f}),
              {side * (x + 0.05f), lampY + 0.12f, b.rear - 0.01f});
    MeshMerger& ind = side < 0.0f ? left : right;
    const Vector3 front{side * (x + 0.2f), lampY + 0.2f, b.front + 0.01f};
    const Vector3 rear{side * (x + 0.05f), lampY + 0.85f, b.rear - 0.01f};
    const Vector3 flank{side * (b.HalfWidth() + 0.015f), b.archTop + 0.15f,
                        b.doorZ - b.doorWidth * 0.5f - 0.3f};
    ind.Add(MeshBuilder::Box({0.16f, 0.12f, 0.05f}), front);
    ind.Add(MeshBuilder::Box({0.16f, 0.16f, 0.05f}), rear);
    ind.Add(MeshBuilder::Box({0.03f, 0.08f, 0.2f}), flank);
    // Glows stand just off the lamp's face.
    auto& glows = side < 0.0f ? leftGlows : rightGlows;
    glows = {front + Vector3{0.0f, 0.0f, 0.05f}, rear - Vector3{0.0f, 0.0f, 0.05f},
             flank + Vector3{side * 0.05f, 0.0f, 0.0f}};
  }
  BusPart("HeadLamps", lamps, head.Build("Head Lamps"), l.headLamp);
  BusPart("TailLamps", lamps, tail.Build("Tail Lamps"), l.tailLamp);
  BusPart("BrakeLamps", lamps, brake.Build("Brake Lamps"), l.brakeLamp);
  GameObject* leftLamps =
      BusPart("IndicatorsLeft", lamps, left.Build("Left Indicators"), l.indicator);
  GameObject* rightLamps =
      BusPart("IndicatorsRight", lamps, right.Build("Right Indicators"), l.indicator);
  for (const Vector3& at : leftGlows) IndicatorGlow(leftLamps->transform, at);
  for (const Vector3& at : rightGlows) IndicatorGlow(rightLamps->transform, at);
}

void AddSigns(MeshMerger& sign, MeshMerger& trim, const BusShape& b) {
  const float y = b.height - 0.27f;
  trim.Add(MeshBuilder::Box({b.width - 0.4f, 0.34f, 0.03f}), {0.0f, y, b.front + 0.012f});
  sign.Add(MeshBuilder::Box({b.width - 0.55f, 0.24f, 0.02f}), {0.0f, y, b.front + 0.03f});
  sign.Add(MeshBuilder::Box({0.02f, 0.22f, 1.1f}),
           {b.HalfWidth() + 0.02f, b.windowTop - 0.2f, b.doorZ - b.doorWidth * 0.5f - 0.8f});
  sign.Add(MeshBuilder::Box({0.7f, 0.2f, 0.02f}), {0.0f, b.windowTop - 0.15f, b.rear - 0.03f});
}

}  // namespace

Transform* BuildBusExterior(Transform* root, const BusSettings& s, const BusShape& b,
                            const BusLivery& l) {
  Transform* model = BusNode("Model", root, Vector3::Zero());
  MeshMerger paint, accent, glass, trim, sign;
  AddBody(paint, trim, s, b);
  AddGlazing(glass, trim, b);
  AddBumpersAndMirrors(trim, model, b, l);
  AddSigns(sign, trim, b);
  // The livery stripe under the windows and a band along the skirts.
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (b.HalfWidth() + 0.008f);
    accent.Add(MeshBuilder::Box({0.02f, 0.16f, b.length - 0.7f}),
               {x, b.windowBottom - 0.16f, 0.0f});
    accent.Add(MeshBuilder::Box({0.02f, 0.1f, b.length - 0.6f}), {x, b.archTop + 0.05f, 0.0f});
  }
  accent.Add(MeshBuilder::Box({b.width - 0.5f, 0.16f, 0.02f}),
             {0.0f, b.windowBottom - 0.3f, b.front + 0.01f});
  BusPart("Paint", model, paint.Build("Body"), l.paint);
  BusPart("Livery", model, accent.Build("Livery"), l.accent);
  BusPart("Trim", model, trim.Build("Trim"), l.trim);
  BusPart("Glass", model, glass.Build("Glass"), l.glass);
  BusPart("DestinationSigns", model, sign.Build("Destination Signs"), l.sign);
  AddLamps(model, b, l);
  return model;
}

void BuildWheelLook(Transform* wheel, float r, float side, const BusLivery& l) {
  // Cylinders are built along y; the wheel's axis is x.
  const Vector3 axis{0.0f, 0.0f, 90.0f};
  MeshMerger tyre, rim;
  tyre.Add(MeshBuilder::Cylinder(r, 0.34f, 24), Vector3::Zero(), axis);
  // Dark spoke ridges across the rim, so a turning wheel shows it turns.
  for (int i = 0; i < 3; ++i) {
    tyre.Add(MeshBuilder::Box({0.37f, r * 1.15f, 0.05f}), Vector3::Zero(), {i * 60.0f, 0.0f, 0.0f});
  }
  BusPart("Tyre", wheel, tyre.Build("Tyre"), l.tyre);
  rim.Add(MeshBuilder::Cylinder(r * 0.62f, 0.36f, 20), {side * 0.01f, 0.0f, 0.0f}, axis);
  rim.Add(MeshBuilder::Cylinder(r * 0.18f, 0.39f, 10), Vector3::Zero(), axis);
  BusPart("Rim", wheel, rim.Build("Rim"), l.rim);
}

}  // namespace wh
