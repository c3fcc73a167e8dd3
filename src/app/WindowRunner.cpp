// The windowed main loop: real frame times, the interface frame around the engine's frame,
// and the timed screenshot for CI.
#include "app/WindowRunner.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>

#include "app/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/render/gl/GameWindow.h"

namespace wh {

int WindowRunner::Run(Engine& engine, const CommandLine& cli) {
  WindowOptions options;
  options.width = cli.windowWidth;
  options.height = cli.windowHeight;
  options.fullscreen = cli.fullscreen;
  options.vsync = !cli.noVsync;
  std::string error;
  auto window = GameWindow::Open(engine, options, &error);
  if (!window) {
    std::cerr << fmt::format("wheelhaven: {}\n", error);
    return 1;
  }
  const bool timedScreenshot = !cli.screenshot.empty();
  bool screenshotRequested = false;
  double last = GameWindow::Now();
  const double start = last;
  while (window->PumpEvents()) {
    const double now = GameWindow::Now();
    // A stall (a debugger, a dragged window) must not become one huge step.
    const double dt = std::clamp(now - last, 1e-4, 0.1);
    last = now;
    const double elapsed = now - start;
    if (timedScreenshot && !screenshotRequested && elapsed >= cli.screenshotAfter) {
      window->RequestScreenshot(cli.screenshot);
      screenshotRequested = true;
    }
    window->BeginFrame();
    engine.RunFrame(dt);
    window->EndFrame();
    if (auto shot = window->TakeScreenshotResult();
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
