// A desktop window wrapped around every frame the engine runs, whoever runs it: the window's
// events go in before the frame, the interface is drawn and the frame presented after. The
// timed window run and scripted window runs share it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/gl/GameWindow.h"

namespace wh {

class Engine;
struct CommandLine;

class WindowFrames {
 public:
  // Null, with `error` saying why, when no window can be opened.
  static std::unique_ptr<WindowFrames> Open(Engine& engine, const CommandLine& cli,
                                            std::string* error);
  ~WindowFrames();
  WindowFrames(const WindowFrames&) = delete;
  WindowFrames& operator=(const WindowFrames&) = delete;

  // The next frame is saved to `file` once drawn (after that frame's device events, so a
  // screenshot key pressed in the same frame cannot take its place).
  void RequestScreenshot(std::filesystem::path file) { pendingScreenshot_ = std::move(file); }
  std::optional<GameWindow::ScreenshotResult> TakeScreenshotResult() {
    return window_->TakeScreenshotResult();
  }
  // Runs one frame and saves it to `file`; returns "" or why it could not be saved.
  std::string Screenshot(const std::filesystem::path& file);

 private:
  WindowFrames(Engine& engine, std::unique_ptr<GameWindow> window);

  Engine& engine_;
  std::unique_ptr<GameWindow> window_;
  std::optional<std::filesystem::path> pendingScreenshot_;
};

}  // namespace wh
