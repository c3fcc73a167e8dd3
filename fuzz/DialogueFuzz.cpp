// content/dialogue/*.json: the passengers' conversations, read from the folder as the level's
// dialogue box reads them.
#include "FuzzScratchDir.h"
#include "platform/core/ResourceLoader.h"
#include "transport/DialogueLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wh::fuzz::FuzzScratchDir::Write("dialogue/fuzz.json", wh::fuzz::AsText(data, size));
  wh::DialogueLibrary::LoadAll(wh::ResourceLoader(wh::fuzz::FuzzScratchDir::Path()));
  return 0;
}
