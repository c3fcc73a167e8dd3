// Colour mark-up in texts. Whatever the tags, the runs together show the text that stripping
// the tags shows.
#include <cstdlib>
#include <string>

#include "FuzzScratchDir.h"
#include "platform/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = wh::fuzz::AsText(data, size);
  std::string shown;
  for (const wh::TextRun& run : wh::RichText::Parse(text, wh::Color(1, 1, 1, 1))) {
    shown += run.text;
  }
  if (shown != wh::RichText::StripTags(text)) std::abort();
  return 0;
}
