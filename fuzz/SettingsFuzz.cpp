// The settings resources (the touch controls' settings, the external links) and the record
// reader under every content loader, driven over whatever document the input holds: each
// key read as a number, a flag, a choice and a nested record.
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "FuzzScratchDir.h"
#include "platform/core/ExternalLinks.h"
#include "platform/core/ResourceLoader.h"
#include "platform/core/SettingsReader.h"
#include "vehicle/Torv_Settings.h"

namespace {

constexpr std::array<std::string_view, 3> kChoices = {"Low", "Medium", "High"};
constexpr std::array<std::string_view, 2> kKnown = {"name", "value"};

void ReadEveryKey(wh::SettingsReader& reader, const nlohmann::json& record, int depth) {
  if (!record.is_object()) return;
  reader.WarnUnknownKeys(kKnown);
  for (const auto& [key, value] : record.items()) {
    float number = 0.5f;
    bool flag = false;
    int choice = 0;
    reader.Number(key, number, {0.0, 1.0});
    reader.RequiredNumber(key, number, {-1e30, 1e30});
    reader.Flag(key, flag);
    reader.Choice(key, choice, kChoices);
    reader.Array(key);
    wh::DescribeJson(value);
    wh::Abbreviate(key, 8);
    if (depth < 4 && reader.Object(key)) {
      wh::SettingsReader nested = reader.Nested(reader.Item() + "/" + key, value);
      ReadEveryKey(nested, value, depth + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = wh::fuzz::AsText(data, size);
  wh::fuzz::FuzzScratchDir::Write("resources/ExternalLinks.json", text);
  wh::ExternalLinks::LoadSettings(wh::ResourceLoader(wh::fuzz::FuzzScratchDir::Path()));
  auto document = wh::ResourceLoader::Parse(text, "fuzz.json");
  if (!document) return 0;
  wh::Torv_Settings::FromJson(*document);
  wh::SettingsReader reader("fuzz.json", "", *document);
  ReadEveryKey(reader, *document, 0);
  return 0;
}
