// The windowed main loop: real frame times and the timed screenshot for CI.
#include "app/WindowRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>

#include "app/CommandLine.h"
#include "app/WindowFrames.h"
#include "platform/core/Engine.h"

namespace wh {

// Ends on a quit request, a finished timed screenshot or the `cli.seconds` limit, the last checked
// after the frame, so even a limit of 0 runs one frame.
int WindowRunner::Run(Engine& engine, const CommandLine& cli) {
  std::string error;
  auto frames = WindowFrames::Open(engine, cli, &error);
  if (!frames) {
    std::cerr << fmt::format("wheelhaven: {}\n", error);
    return 1;
  }
  const bool timedScreenshot = !cli.screenshot.empty();
  bool screenshotRequested = false;
  double last = GameWindow::Now();
  const double start = last;
  while (!engine.QuitRequested()) {
    const double now = GameWindow::Now();
    // A stall (a debugger, a dragged window) must not become one huge step.
    const double dt = std::clamp(now - last, 1e-4, 0.1);
    // Takes the real time, not the clamped step, so the excess of a stall is dropped: after 3 s
    // the game advances 0.1 s, while `elapsed` counts all 3.
    last = now;
    const double elapsed = now - start;
    if (timedScreenshot && !screenshotRequested && elapsed >= cli.screenshotAfter) {
      frames->RequestScreenshot(cli.screenshot);
      screenshotRequested = true;
    }
    engine.RunFrame(dt);
    // Results are taken after every frame, but only the one for the requested path ends the run.
    if (auto shot = frames->TakeScreenshotResult();
        shot && timedScreenshot && shot->file == cli.screenshot) {
      if (!shot->ok) {
        std::cerr << fmt::format("wheelhaven: --screenshot: {}\n", shot->error);
        return 1;
      }
      std::cout << fmt::format("wheelhaven: screenshot saved to {}\n", shot->file.string());
      return 0;
    }
    if (cli.seconds && elapsed >= *cli.seconds) break;
  }
  return 0;
}

}  // namespace wh
