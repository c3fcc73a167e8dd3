/*
 * Replays a recorded run without a window and reports how it ended. The tape is loaded and
 * checked, its header sets the game's selection, and an engine is started on a temporary data
 * directory filled with the recording's files and store. The run then advances by the recorded
 * frame lengths, with InputReplayer supplying the input, and the end state is compared with the
 * tape's footer. The set-up order matters: files are written before the engine exists, and the
 * store is filled before the content is registered.
 */
#include "app/ReplayRunner.h"

#include <fmt/format.h>
#include <stdlib.h>  // mkdtemp

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>

#include "app/CommandLine.h"
#include "app/InputRecorder.h"
#include "app/InputReplayer.h"
#include "content/GameContent.h"
#include "platform/core/Engine.h"
#include "platform/core/ReplayFile.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/store/KeyValueStore.h"
#include "state/GameScenes.h"
#include "state/MainMenuManager.h"
#include "state/ProgressStore.h"

namespace wh {
namespace {

// The recording's selection, as the command line would have set it; false names what is wrong.
bool ApplyHeader(const ReplayFile::Header& h, std::string* error) {
  // Every name is parsed before anything is set, so a header that is refused leaves the current
  // selection as it was.
  const auto mode = UiModeSelection::FromName(h.mode);
  const auto weather = UiWeatherSelection::WeatherFromName(h.weather);
  const auto cycle = UiWeatherSelection::CycleFromName(h.timeOfDay);
  const auto ads = ads::AdsSettings::ParseMode(h.ads);
  const auto consent = consent::ParseRunConsent(h.consent);
  if (!mode || !weather || !cycle || !ads || !consent || h.level < 0) {
    *error = fmt::format(
        "the header names a level this game does not have (mode '{}', level {}, weather '{}', "
        "time '{}', ads '{}', consent '{}')",
        h.mode, h.level, h.weather, h.timeOfDay, h.ads, h.consent);
    return false;
  }
  for (const auto& [name, bytes] : h.dataFiles) {
    // The name is joined to the scratch directory's path, so a slash or a dot name could lead out
    // of it. Names that begin with the store's file name are refused as well, because the store
    // travels as entries and must not be replaced by a file.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.starts_with(KeyValueStore::kFileName)) {
      *error = fmt::format("the data file '{}' is not a plain file beside the store", name);
      return false;
    }
  }
  MainMenuManager::SelectedMode = *mode;
  MainMenuManager::LevelNo = h.level;
  MainMenuManager::SelectedWeather = *weather;
  MainMenuManager::SelectedDayNightCycle = *cycle;
  ads::AdNetwork::SetRunOptions({*ads, ""});
  consent::ConsentSdk::SetRunOptions(*consent);
  return true;
}

// The recorded store's values, written in one transaction.
bool FillStore(KeyValueStore& store, const std::vector<KeyValueStore::Entry>& entries,
               std::string* error) {
  // Stays open until the function returns, so it spans all the entries. If one is refused the
  // caller gives up the run, and the directory that holds the store goes with it.
  KeyValueStore::Transaction together(store);
  for (const auto& entry : entries) {
    if (!store.Put(entry)) {
      *error = fmt::format("the recorded store's {} is not a value of its type ('{}')", entry.key,
                           entry.text);
      return false;
    }
  }
  return true;
}

// The replay's own data directory, holding the recording's files and store; removed with
// everything in it when the replay ends.
class ScratchDataDir {
 public:
  ScratchDataDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "wheelhaven-replay-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern then holds the real name. On failure path_
    // stays empty, which the caller tests.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchDataDir() {
    // The overload with an error code is used because a destructor must not throw; a directory
    // that cannot be removed is left behind.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the same directory a second time, perhaps while the other is still using
  // it.
  ScratchDataDir(const ScratchDataDir&) = delete;
  ScratchDataDir& operator=(const ScratchDataDir&) = delete;

  // Empty when no directory could be made.
  const std::filesystem::path& Path() const { return path_; }
  bool Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    // Flushed here so that a full disk is reported as a failure; the stream's destructor would
    // swallow it. A file that could not be opened fails at the write.
    return out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
  }

 private:
  std::filesystem::path path_;
};

// Only warns: another version or other content may still end the same way, and the comparison at
// the end decides.
void WarnOnOtherBuild(const ReplayFile::Header& h, uint64_t contentHash, std::ostream& err) {
  if (h.gameVersion != WHEELHAVEN_VERSION) {
    err << fmt::format(
        "wheelhaven: --replay: recorded by wheelhaven {}, played by {}; the run "
        "may go otherwise\n",
        h.gameVersion, WHEELHAVEN_VERSION);
  }
  if (h.contentHash != contentHash) {
    err << fmt::format(
        "wheelhaven: --replay: recorded with other content (digest {:016x}, this "
        "content {:016x}); the run may go otherwise\n",
        h.contentHash, contentHash);
  }
}

void PrintEnd(const ReplayFile::Footer& f, std::ostream& out) {
  if (f.hasBus) {
    out << fmt::format(
        "replay: frame {}: the bus at ({:.4f}, {:.4f}, {:.4f}), rotation ({:.6f}, {:.6f}, {:.6f}, "
        "{:.6f})\n",
        f.frames, f.busPosition.x, f.busPosition.y, f.busPosition.z, f.busRotation.x,
        f.busRotation.y, f.busRotation.z, f.busRotation.w);
  } else {
    out << fmt::format("replay: frame {}: no bus\n", f.frames);
  }
  out << fmt::format("replay: store digest {:016x}, {} values\n", f.storeDigest, f.store.size());
  for (const auto& e : f.store) out << fmt::format("replay: store {} = {}\n", e.key, e.text);
}

// Every way the replayed end differs from the recorded one, one line each.
std::vector<std::string> Differences(const ReplayFile::Footer& want,
                                     const ReplayFile::Footer& got) {
  // An empty result means the two ends match.
  std::vector<std::string> lines;
  if (want.frames != got.frames) {
    lines.push_back(fmt::format("ran {} frames, the recording {}", got.frames, want.frames));
  }
  if (want.hasBus != got.hasBus) {
    lines.push_back(want.hasBus ? "no bus at the end" : "a bus at the end, the recording had none");
  } else if (want.hasBus) {
    // Poses are compared only when both runs ended with a bus, and with a tolerance, unlike the
    // frame count, random state and store, which must be equal.
    const float off = Vector3::Distance(want.busPosition, got.busPosition);
    const float turn = Quaternion::Angle(want.busRotation, got.busRotation);
    if (off > ReplayRunner::kPoseTolerance || turn > ReplayRunner::kTurnTolerance) {
      lines.push_back(fmt::format(
          "the bus ended {:.4f} m and {:.3f} degrees from the recording's end: at ({:.4f}, "
          "{:.4f}, {:.4f}), recorded ({:.4f}, {:.4f}, {:.4f})",
          off, turn, got.busPosition.x, got.busPosition.y, got.busPosition.z, want.busPosition.x,
          want.busPosition.y, want.busPosition.z));
    }
  }
  // Catches a run that strayed without moving the bus or changing the store, as when one extra
  // number was drawn.
  if (want.randomState != got.randomState) {
    lines.push_back(fmt::format(
        "the game's random generator ended at {:016x}, the recording's at {:016x}: something drew "
        "other numbers",
        got.randomState, want.randomState));
  }
  std::map<std::string, std::pair<std::string, std::string>> values;
  const std::string absent = "(none)";
  // Each key gets a pair, recorded then replayed, that starts with the second half absent. A key
  // only in the recording stays ("5", "(none)"), and one only in the replay becomes ("(none)",
  // "5").
  for (const auto& e : want.store) values[e.key] = {e.text, absent};
  for (const auto& e : got.store) {
    // try_emplace leaves an existing pair alone, so for a key the recording also has only the
    // replayed half is filled in.
    auto [it, added] = values.try_emplace(e.key, absent, e.text);
    if (!added) it->second.second = e.text;
  }
  for (const auto& [key, texts] : values) {
    if (texts.first != texts.second) {
      lines.push_back(
          fmt::format("store {}: recorded {}, replayed {}", key, texts.first, texts.second));
    }
  }
  // A null pointer means that side has no such file. The pointers refer to bytes inside the two
  // footers, which outlive this map.
  std::map<std::string, std::pair<const std::string*, const std::string*>> files;
  for (const auto& [name, bytes] : want.dataFiles) files[name].first = &bytes;
  for (const auto& [name, bytes] : got.dataFiles) files[name].second = &bytes;
  for (const auto& [name, both] : files) {
    const auto [recorded, replayed] = both;
    if (recorded && replayed && *recorded == *replayed) continue;
    auto describe = [](const std::string* bytes) {
      return bytes ? fmt::format("{} bytes", bytes->size()) : std::string("none");
    };
    // The closing words matter when the sizes agree: "12 bytes" against "12 bytes" would otherwise
    // look like no difference.
    lines.push_back(fmt::format("data file {}: recorded {}, replayed {}{}", name,
                                describe(recorded), describe(replayed),
                                recorded && replayed ? " of other content" : ""));
  }
  // Same texts, other types.
  if (lines.empty() && want.storeDigest != got.storeDigest) {
    // Reported only when nothing else was found, since a value that differs has already been named
    // above.
    lines.push_back(
        fmt::format("store digest {:016x}, recorded {:016x}", got.storeDigest, want.storeDigest));
  }
  return lines;
}

void PrintStart(const ReplayFile& tape, int bus, std::ostream& out) {
  const ReplayFile::Header& h = tape.header;
  out << fmt::format(
      "replay: {} level {}, {} {}, bus {}, seed {}, ads {}, {} frames{}, recorded by wheelhaven "
      "{}\n",
      h.mode, h.level, h.weather, h.timeOfDay, bus, h.seed, h.ads, tape.frameTimes.size(),
      h.agent.empty() ? "" : fmt::format(" played by {}", h.agent), h.gameVersion);
}

// Prints how the replay ended; with `expectFinal`, exits 1 naming each way it differs from the
// recording's end.
int Judge(const ReplayFile& tape, const ReplayFile::Footer& end, const InputReplayer& replayer,
          bool expectFinal, std::ostream& out, std::ostream& err) {
  PrintEnd(end, out);
  // Misses are printed for the reader but do not change the exit code by themselves; only the
  // differences gathered below do.
  for (const std::string& miss : replayer.Misses()) out << "replay: missed " << miss << "\n";
  if (!expectFinal) return 0;
  std::vector<std::string> lines = Differences(tape.footer, end);
  // Calls are left over when the run stopped before their frame, or when no ReplayHand was made to
  // perform them.
  if (replayer.ControlsLeft() > 0) {
    lines.push_back(
        fmt::format("{} recorded calls on the controls were never made", replayer.ControlsLeft()));
  }
  if (lines.empty()) {
    out << "replay: ends as recorded\n";
    return 0;
  }
  for (const std::string& line : lines) err << "wheelhaven: --replay: differs: " << line << "\n";
  return ReplayRunner::kExitDiffers;
}

std::string StartScene(Engine& engine, const ReplayFile::Header& h) {
  // A scene named in the recording wins, then the bot's host scene; any other run starts in the
  // first scene of the build.
  if (!h.scene.empty()) return h.scene;
  // A level is played from its host scene, as the menu would open it.
  if (h.agent == "autoplay") return GameScenes::kGamePlayScenesManager;
  return engine.Scenes().GetSceneByBuildIndex(0)->Name();
}

}  // namespace

int ReplayRunner::Run(const CommandLine& cli, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<ReplayFile> tape = ReplayFile::Load(cli.replay, &error);
  // The order counts: ApplyHeader changes the game's global selection, so it runs only once the
  // tape has loaded and all its events can be played.
  if (!tape || !InputReplayer::Check(*tape, &error) || !ApplyHeader(tape->header, &error)) {
    err << fmt::format("wheelhaven: --replay {}: {}\n", cli.replay, error);
    return kExitBadFile;
  }
  const ReplayFile::Header& h = tape->header;

  // The run plays on a data directory of its own, as the recording's was when it began.
  const ScratchDataDir scratch;
  bool written = !scratch.Path().empty();
  // After the first failure the remaining files are skipped, and the run is refused below.
  for (const auto& [name, bytes] : h.dataFiles) written = written && scratch.Write(name, bytes);
  if (!written) {
    err << fmt::format("wheelhaven: --replay: cannot make a data directory under {}: {}\n",
                       std::filesystem::temp_directory_path().string(), std::strerror(errno));
    return kExitBadFile;
  }
  EngineOptions options;
  options.headless = true;
  options.seed = h.seed;
  options.contentDir = cli.contentDir;
  // Needed for the comparison too: EndOf gathers the data files only when the store is persistent.
  options.persistentStore = true;
  options.dataDir = scratch.Path();
  // Created after the scratch directory and therefore destroyed before it, so the directory is
  // removed only when the engine no longer uses it.
  Engine engine(options);
  if (!FillStore(engine.Store(), h.store, &error)) {
    err << fmt::format("wheelhaven: --replay {}: {}\n", cli.replay, error);
    return kExitBadFile;
  }
  WarnOnOtherBuild(h, InputRecorder::ContentHash(engine.Resources().ContentDir()), err);
  // The bus is read from the store, so this has to come after FillStore.
  PrintStart(*tape, engine.Store().GetInt(ProgressStore::kSelectedVehicle), out);
  RegisterGameContent(engine);
  if (h.offline) engine.App().SetInternetReachability(NetworkReachability::NotReachable);
  const std::string scene = StartScene(engine, h);
  // The scene name may come straight from the file and ApplyHeader does not check it, so it is
  // looked up before anything is loaded.
  if (!engine.Scenes().GetSceneByName(scene)) {
    err << fmt::format("wheelhaven: --replay {}: the run started in the unknown scene '{}'\n",
                       cli.replay, scene);
    return kExitBadFile;
  }

  // Keeps pointers into the tape, which lives until the end of this function.
  InputReplayer replayer(*tape);
  if (h.agent == "autoplay") {
    // Made where the bot was made, so it takes the bot's place in every pass.
    GameObject* host = engine.CreateObject("Autoplay");
    // The run moves between scenes, and the hand has to survive each load to go on making calls.
    engine.DontDestroyOnLoad(host);
    host->AddComponent<ReplayHand>()->replayer = &replayer;
  }
  engine.Scenes().LoadSceneAsync(scene);
  const auto start = std::chrono::steady_clock::now();
  // The frame lengths come from the tape and not from the wall clock, so the replay runs as fast
  // as the machine allows. Index 0 is frame 1. If the game quits early the loop ends, and the
  // shorter frame count shows up as a difference.
  for (size_t i = 0; i < tape->frameTimes.size() && !engine.QuitRequested(); ++i) {
    replayer.FeedBeforeFrame(engine, static_cast<int64_t>(i) + 1);
    engine.RunFrame(tape->frameTimes[i]);
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const double simulated = engine.GetClock().UnscaledTime();
  // For example, 120 simulated seconds played in 4 s of wall time print as 30x; a wall time of
  // zero prints 0x and avoids the division.
  out << fmt::format("replay: {:.1f} s played in {:.2f} s wall ({:.0f}x real time)\n", simulated,
                     wall, wall > 0.0 ? simulated / wall : 0.0);
  // The end is read by the same function that made the recording's footer, while the engine is
  // still alive, so both sides are gathered alike.
  return Judge(*tape, InputRecorder::EndOf(engine), replayer, cli.expectFinal, out, err);
}

}  // namespace wh
