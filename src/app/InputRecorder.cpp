#include "app/InputRecorder.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>

#include "app/CommandLine.h"
#include "content/autoplay/AutoplayBot.h"
#include "platform/core/Random.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/store/KeyValueStore.h"
#include "state/MainMenuManager.h"
#include "vehicle/Torv_SceneManager.h"

namespace wh {
namespace {

// Where, within its frame, a call made now comes.
uint32_t PhaseNow(Engine& engine) {
  const Clock& clock = engine.GetClock();
  if (clock.InFixedStep())
    return ReplayFile::kFixedStep + static_cast<uint32_t>(clock.StepInFrame());
  const char* hook = engine.HookInProgress();
  if (hook && std::string_view(hook) == "LateUpdate") return ReplayFile::kLateUpdate;
  return ReplayFile::kUpdate;
}

}  // namespace

// The files the game keeps beside the store and reads back (the consent choice). The store
// travels as entries; the logs there are only appended to, and other files are not the game's.
std::vector<std::pair<std::string, std::string>> InputRecorder::DataFiles(
    const std::filesystem::path& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const char* name : {consent::ConsentSdk::kFileName}) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dir / name, ec)) continue;
    std::ifstream in(dir / name, std::ios::binary);
    files.emplace_back(
        name, std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  }
  return files;
}

InputRecorder::InputRecorder(Engine& engine, std::filesystem::path file)
    : engine_(engine), file_(std::move(file)) {}

InputRecorder::~InputRecorder() {
  ControlTape::SetListener(nullptr);
  engine_.GetInput().SetFeedListener(nullptr);
  engine_.App().RemovePauseListener(pauseListener_);
}

InputRecorder& InputRecorder::Attach(Engine& engine, const CommandLine& cli) {
  auto recorder = std::unique_ptr<InputRecorder>(new InputRecorder(engine, cli.record));
  ReplayFile::Header& h = recorder->tape_.header;
  h.gameVersion = WHEELHAVEN_VERSION;
  h.contentHash = ContentHash(engine.Resources().ContentDir());
  h.mode = UiModeSelection::Name(MainMenuManager::SelectedMode);
  h.level = MainMenuManager::LevelNo;
  h.weather = UiWeatherSelection::Name(MainMenuManager::SelectedWeather);
  h.timeOfDay = UiWeatherSelection::Name(MainMenuManager::SelectedDayNightCycle);
  h.seed = cli.seed;
  h.ads = cli.ads;
  h.scene = cli.scene;
  h.offline = cli.offline;
  h.agent = cli.autoplay ? "autoplay" : "";
  h.consent = cli.consent;
  if (engine.Options().persistentStore) h.dataFiles = DataFiles(DataDir(engine));
  // The store is taken as the first frame begins (BeginFrame), after whatever the start-up
  // wrote into it (defaults, a chosen bus), which a replay then starts from.
  ControlTape::SetListener(recorder.get());
  engine.GetInput().SetFeedListener(recorder.get());
  recorder->pauseListener_ =
      engine.App().AddPauseListener([r = recorder.get()](bool paused) { r->OnPause(paused); });
  return engine.AddSystem(std::move(recorder));
}

std::filesystem::path InputRecorder::DataDir(const Engine& engine) {
  const auto& dir = engine.Options().dataDir;
  return dir.empty() ? KeyValueStore::DefaultDataDir() : dir;
}

uint64_t InputRecorder::ContentHash(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  uint64_t hash = ReplayFile::Hash("");
  for (const auto& file : files) {
    hash = ReplayFile::Hash(std::filesystem::relative(file, dir, ec).generic_string(), hash);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    hash = ReplayFile::Hash(bytes, hash);
  }
  return hash;
}

void InputRecorder::BeginFrame() {
  if (storeTaken_) return;
  storeTaken_ = true;
  tape_.header.store = engine_.Store().Entries();
}

void InputRecorder::EndFrame() {
  tape_.frameTimes.push_back(engine_.GetClock().UnscaledDeltaSeconds());
  if (engine_.Store().WriteCount() != storeWrites_) {
    storeWrites_ = engine_.Store().WriteCount();
    storeAfterFrame_ = engine_.Store().Entries();
  }
}

void InputRecorder::OnControl(const ControlAction& action) {
  // Only the bot's hands are written down: a person's reach the controls through the devices
  // (recorded as they are fed), and the game's own calls happen again by themselves.
  if (!dynamic_cast<const AutoplayBot*>(engine_.BehaviourInHook())) return;
  if (action.name.empty()) {
    Log::Warning(
        "Recording: the bot pressed a control that is not on the driving panel; the "
        "replay will not press it");
    return;
  }
  ReplayFile::Event e;
  e.frame = engine_.GetClock().FrameCount();
  e.phase = PhaseNow(engine_);
  e.name = action.name;
  e.a = action.a;
  e.b = action.b;
  e.c = action.c;
  tape_.events.push_back(std::move(e));
}

void InputRecorder::OnFeed(const InputFeed& feed) {
  ReplayFile::Event e;
  // Fed between frames, latched by the next one.
  e.frame = engine_.GetClock().FrameCount() + 1;
  e.phase = ReplayFile::kBeforeFrame;
  switch (feed.kind) {
    case InputFeed::Kind::KeyDown:
    case InputFeed::Kind::KeyUp:
      e.name = feed.kind == InputFeed::Kind::KeyDown ? "key.down" : "key.up";
      e.text = KeyName(feed.key);
      break;
    case InputFeed::Kind::Axis:
      e.name = "axis";
      e.text = feed.axis;
      e.a = feed.value;
      break;
    case InputFeed::Kind::Tilt:
      e.name = "tilt";
      e.a = feed.tilt.x;
      e.b = feed.tilt.y;
      e.z = feed.tilt.z;
      break;
    case InputFeed::Kind::Pointer:
      e.name = "pointer";
      e.c = feed.pointer.pointerId;
      e.a = feed.pointer.position.x;
      e.b = feed.pointer.position.y;
      e.z = static_cast<float>(feed.pointer.phase);
      break;
    case InputFeed::Kind::ScreenSize:
      e.name = "screen";
      e.c = feed.width;
      e.a = static_cast<float>(feed.height);
      break;
  }
  tape_.events.push_back(std::move(e));
}

void InputRecorder::OnPause(bool paused) {
  ReplayFile::Event e;
  // Told by the window between frames, as it feeds the devices' input.
  e.frame = engine_.GetClock().FrameCount() + 1;
  e.phase = ReplayFile::kBeforeFrame;
  e.name = "app.pause";
  e.c = paused ? 1 : 0;
  tape_.events.push_back(std::move(e));
}

ReplayFile::Footer InputRecorder::EndOf(Engine& engine) {
  ReplayFile::Footer f;
  f.frames = engine.GetClock().FrameCount();
  Torv_SceneManager* registry = Torv_SceneManager::InstanceOrNull();
  if (Transform* bus = registry ? registry->activePlayerVehicle.Get() : nullptr) {
    f.hasBus = true;
    f.busPosition = bus->Position();
    f.busRotation = bus->Rotation();
  }
  f.store = engine.Store().Entries();
  f.storeDigest = ReplayFile::StoreDigest(f.store);
  f.randomState = Random::Generator().GetState().state;
  if (engine.Options().persistentStore) f.dataFiles = DataFiles(DataDir(engine));
  return f;
}

bool InputRecorder::Save(std::string* error) {
  tape_.footer = EndOf(engine_);
  if (!tape_.frameTimes.empty()) {
    tape_.footer.store = storeAfterFrame_;
    tape_.footer.storeDigest = ReplayFile::StoreDigest(storeAfterFrame_);
  }
  // Input fed during a frame is latched by the next: keep the frames in order, and drop what
  // came after the last frame, which no frame ever saw.
  std::stable_sort(tape_.events.begin(), tape_.events.end(),
                   [](const auto& a, const auto& b) { return a.frame < b.frame; });
  std::erase_if(tape_.events, [&](const auto& e) { return e.frame > tape_.footer.frames; });
  return tape_.Save(file_, error);
}

RecordingOnExit::RecordingOnExit(Engine& engine, const CommandLine& cli) {
  if (!cli.record.empty()) recorder_ = &InputRecorder::Attach(engine, cli);
}

RecordingOnExit::~RecordingOnExit() {
  if (!recorder_) return;
  std::string error;
  if (recorder_->Save(&error)) {
    std::cout << fmt::format("wheelhaven: recorded the run to {}\n", recorder_->File().string());
  } else {
    std::cerr << fmt::format("wheelhaven: --record: {}\n", error);
  }
  ControlTape::SetListener(nullptr);
}

}  // namespace wh
