// The command line of the wheelhaven executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace wh {

struct CommandLine {
  bool headless = false;
  std::string script;  // "" none, "-" standard input
  bool demo = false;   // drive the headless demo on the proving ground
  // Play the selected level with its mode's bot; a run that has not ended after
  // `autoplayLimit` seconds of game time fails.
  bool autoplay = false;
  double autoplayLimit = 900.0;
  // Play every level of every mode in turn with the bots, and print a table of the tour.
  bool autoplayAll = false;
  // The tour plays only the first `tourLevels` levels of each mode (nothing = all of them).
  std::optional<int> tourLevels;
  // Seconds of game time a free drive is driven for by the bot.
  double freeDriveTime = 300.0;
  // The bus the bots drive, by its number in the garage (0 = the first); nothing = the stored
  // selection.
  std::optional<int> bus;
  std::string dataDir;     // "" = the user's data directory
  std::string contentDir;  // "" = the content folder of the source tree
  uint64_t seed = 0;
  bool offline = false;  // the device reports no network until "app.network online"
  std::string scene;     // "" = the start-up scene
  std::optional<double> seconds;
  double frameTime = 1.0 / 60.0;
  // The selection a level is played with, as the menus would set it ("" = keep the default).
  std::string mode;
  std::optional<int> level;
  std::string weather;
  std::string timeOfDay;
  // Window runs: save the frame to this PNG file after `screenshotAfter` seconds, then exit.
  std::string screenshot;
  double screenshotAfter = 1.0;
  std::string view;  // the proving ground's first camera view: "chase" or "interior" ("" = chase)
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool noVsync = false;
  // Window runs: the 3D view's share of the window's size (nothing = the stored setting).
  std::optional<double> renderScale;
  // Window runs: draw with the renderer's slow all-features shader, to compare pictures.
  bool referenceShading = false;
  // Record the mixed sound of the run to this WAV file ("" = none).
  std::string audioCapture;
  // Ads: "normal", "off" (nothing is served) or "instant" (served at once, closed after a
  // frame); every ad decision also goes to `adsLog` as JSON lines when it is given.
  std::string ads = "normal";
  std::string adsLog;
  // Write the run's inputs to this file as it is played ("" = none); play such a file again
  // headless, and with `expectFinal` fail unless it ends as the recording did.
  std::string record;
  std::string replay;
  bool expectFinal = false;
  // Consent: "stored" (the player's stored choice; the form asks when there is none), "ask"
  // (the stored choice cleared, the form asks), "granted" or "denied" (preset for this run, the
  // stored choice untouched). "" = stored for a window run, granted for headless, scripted,
  // screenshot, demo and autoplay runs.
  std::string consent;
};

// Parses argv. Returns an exit code when the program should stop at once (--help, --version,
// a bad option: the message is already printed), nothing when it should run.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out);

}  // namespace wh
