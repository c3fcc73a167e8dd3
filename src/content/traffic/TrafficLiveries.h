// The liveries of the traffic's car kinds, read from content/traffic_liveries.json and painted
// once per engine: several designs per kind (stripes, two tones, a taxi's checks, a delivery
// van's lettering), each its own texture. A design the file gets wrong is left out with a
// warning that names it; the kind keeps the rest.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "content/traffic/LiveryPainter.h"
#include "platform/core/EngineSystem.h"

namespace wh {

class Engine;
class Texture2D;

struct TrafficLiveryBook {
  std::map<std::string, std::vector<LiveryDesign>, std::less<>> kinds;
  std::vector<std::string> problems;
};

TrafficLiveryBook ParseTrafficLiveries(const nlohmann::json& doc);

class TrafficLiveries : public EngineSystem {
 public:
  static TrafficLiveries& Of(Engine& engine);

  // The painted liveries of a kind; empty for a kind the file does not give.
  const std::vector<std::shared_ptr<Texture2D>>& TexturesFor(std::string_view kind);

 private:
  void Load();
  bool loaded_ = false;
  std::map<std::string, std::vector<std::shared_ptr<Texture2D>>, std::less<>> textures_;
};

}  // namespace wh
