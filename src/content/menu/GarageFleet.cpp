/*
 * Turns the garage's JSON document into one set of figures per bus name, and those figures into
 * bar percentages. Missing or bad data never stops the load: it is logged and the struct's default
 * stays.
 */
#include "content/menu/GarageFleet.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"

namespace wh {
namespace {

// The ends may run downwards, for figures where less is better: a 24 m turning circle on the scale
// 32 to 12 gives 40.
float Scale(float value, float zero, float full) {
  return Mathf::Clamp01(Mathf::InverseLerp(zero, full, value)) * 100.0f;
}

template <typename T>
void Read(const nlohmann::json& record, const char* field, T& out, const std::string& bus,
          double low, double high) {
  auto it = record.find(field);
  if (it == record.end()) {
    Log::Warning("content/garage.json: bus \"{}\" has no {}", bus, field);
    return;
  }
  // The type is tested first, since get<double>() throws on a value such as a string.
  if (!it->is_number() || it->get<double>() < low || it->get<double>() > high) {
    Log::Warning("content/garage.json: bus \"{}\" {} is not a number from {} to {}", bus, field,
                 low, high);
    return;
  }
  out = it->get<T>();
}

}  // namespace

std::vector<GarageBusFigures> LoadGarageFigures(const std::vector<std::string>& busNames) {
  std::vector<GarageBusFigures> out;
  std::optional<nlohmann::json> doc = Engine::Current().Resources().LoadContentJson("garage");
  // Points into doc, which therefore has to live until the loop below ends.
  const nlohmann::json* list = nullptr;
  if (doc && doc->is_object() && doc->contains("buses") && (*doc)["buses"].is_array())
    list = &(*doc)["buses"];
  for (const std::string& name : busNames) {
    GarageBusFigures f;
    f.name = name;
    // The search does not stop at a match, so of two records with the same name the last one
    // counts.
    const nlohmann::json* record = nullptr;
    if (list)
      for (const nlohmann::json& r : *list)
        if (r.is_object() && r.value("name", std::string()) == name) record = &r;
    if (!record) {
      Log::Warning("content/garage.json: no figures for bus \"{}\"; it is free with middle bars",
                   name);
    } else {
      Read(*record, "price", f.price, name, 0, 100000000);
      Read(*record, "brakeDeceleration", f.brakeDeceleration, name, 0.1, 20);
      Read(*record, "turningCircle", f.turningCircle, name, 1, 100);
      Read(*record, "acceleration", f.acceleration, name, 0.01, 20);
    }
    out.push_back(f);
  }
  return out;
}

VehicleManager::VehicleSpecs SpecsFrom(const GarageBusFigures& f) {
  return {Scale(f.brakeDeceleration, 2.0f, 7.0f), Scale(f.turningCircle, 32.0f, 12.0f),
          Scale(f.acceleration, 1.0f, 3.5f)};
}

}  // namespace wh
