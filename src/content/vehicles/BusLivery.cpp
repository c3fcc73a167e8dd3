/*
 * Makes the set of materials one bus is drawn with. The bus's name is looked up in a small paint
 * table, or hashed into a body colour when it isn't there, and the resulting body and accent
 * colours go into the paint, accent and seat materials. The other materials have fixed colours.
 * Each call creates new material objects, so changing one bus's lamp leaves other buses alone.
 */
#include "content/vehicles/BusLivery.h"

#include <functional>
#include <string>

namespace wh {
namespace {

struct Paint {
  std::string_view bus;
  Color body;
  Color accent;
};

constexpr Paint kPaints[] = {
    {"CityBus", {0.96f, 0.74f, 0.12f, 1.0f}, {0.12f, 0.3f, 0.62f, 1.0f}},
    {"Coach", {0.93f, 0.94f, 0.95f, 1.0f}, {0.72f, 0.1f, 0.12f, 1.0f}},
    {"MidiBus", {0.2f, 0.58f, 0.34f, 1.0f}, {0.95f, 0.95f, 0.9f, 1.0f}},
    {"LongCityBus", {0.78f, 0.16f, 0.18f, 1.0f}, {0.92f, 0.92f, 0.92f, 1.0f}},
    {"SchoolBus", {0.98f, 0.7f, 0.02f, 1.0f}, {0.08f, 0.08f, 0.08f, 1.0f}},
    {"ElectricShuttle", {0.9f, 0.95f, 0.97f, 1.0f}, {0.1f, 0.55f, 0.85f, 1.0f}},
};

// The match is exact and case-sensitive, so "citybus" misses the table and takes the hashed
// colour.
Paint PaintFor(std::string_view bus) {
  for (const Paint& p : kPaints)
    if (p.bus == bus) return p;
  // A bus added to the content later still gets a colour of its own.
  const size_t h = std::hash<std::string_view>{}(bus);
  // The hash's three lowest bytes each give one channel between 0.3 and 0.9, never near black or
  // white: byte 0 gives 0.3, 255 gives 0.9. The hash depends on the standard library, so the
  // colour may differ between platforms.
  const Color body(0.3f + 0.6f * ((h & 0xff) / 255.0f), 0.3f + 0.6f * (((h >> 8) & 0xff) / 255.0f),
                   0.3f + 0.6f * (((h >> 16) & 0xff) / 255.0f), 1.0f);
  // The view still points at the caller's characters, so the result must not outlive that name.
  return {bus, body, {0.15f, 0.15f, 0.17f, 1.0f}};
}

std::shared_ptr<Material> Plain(Color c, std::string name) {
  return std::make_shared<Material>(c, std::move(name));
}

std::shared_ptr<Material> Glow(Color c, float strength, std::string name) {
  auto m = std::make_shared<Material>(c, std::move(name));
  m->emissionColor = Color(c.r * strength, c.g * strength, c.b * strength, 1.0f);
  return m;
}

}  // namespace

BusLivery BusLivery::For(std::string_view busName) {
  const Paint p = PaintFor(busName);
  const std::string bus(busName);
  BusLivery l;
  l.paint = Plain(p.body, bus + " Paint");
  l.paint->SetColor("_SpecColor", Color(0.5f, 0.5f, 0.5f));
  l.accent = Plain(p.accent, bus + " Accent");
  l.glass = Plain({0.12f, 0.18f, 0.24f, 0.7f}, bus + " Glass");
  l.glass->blendMode = Material::BlendMode::Transparent;
  l.glass->SetColor("_SpecColor", Color(0.9f, 0.9f, 0.9f));
  l.trim = Plain({0.1f, 0.1f, 0.11f, 1.0f}, bus + " Trim");
  l.tyre = Plain({0.06f, 0.06f, 0.07f, 1.0f}, bus + " Tyre");
  l.rim = Plain({0.72f, 0.73f, 0.76f, 1.0f}, bus + " Rim");
  l.rim->SetColor("_SpecColor", Color(0.7f, 0.7f, 0.7f));
  l.headLamp = Glow({1.0f, 0.97f, 0.88f, 1.0f}, 0.6f, bus + " Head Lamp");
  l.tailLamp = Glow({0.7f, 0.05f, 0.04f, 1.0f}, 0.5f, bus + " Tail Lamp");
  // Dark until the brakes light it (its emission is raised then).
  l.brakeLamp = Plain({0.45f, 0.03f, 0.03f, 1.0f}, bus + " Brake Lamp");
  l.indicator = Plain({0.85f, 0.45f, 0.05f, 1.0f}, bus + " Indicator");
  l.sign = Glow({1.0f, 0.6f, 0.05f, 1.0f}, 0.9f, bus + " Destination Sign");
  l.sign->lit = false;
  l.floor = Plain({0.28f, 0.29f, 0.3f, 1.0f}, bus + " Floor");
  l.panel = Plain({0.78f, 0.77f, 0.74f, 1.0f}, bus + " Panel");
  // The accent slightly dulled: CityBus's blue 0.62 becomes 0.62 * 0.8 + 0.05 = 0.546. Alpha gets
  // 0.2 back, so 1 stays 1.
  l.seat = Plain(p.accent * 0.8f + Color(0.05f, 0.05f, 0.05f, 0.2f), bus + " Seat");
  l.dashboard = Plain({0.16f, 0.16f, 0.18f, 1.0f}, bus + " Dashboard");
  l.needle = Glow({1.0f, 0.3f, 0.1f, 1.0f}, 0.8f, bus + " Needle");
  return l;
}

}  // namespace wh
