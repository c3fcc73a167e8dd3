// The desktop window: SDL2 with an OpenGL 3.3 core context, the Dear ImGui context and its
// SDL/OpenGL backends (DejaVu Sans), the device input, and the GL renderer added to the
// engine. Per frame: PumpEvents(), BeginFrame() (starts the ImGui frame, so every system's
// Draw() may add to ImGui's background and foreground draw lists), engine.RunFrame(dt), then
// EndFrame() (draws ImGui over the scene, takes a requested screenshot, presents).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace wh {

class Engine;
class GlRenderer;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  std::string title = "Wheelhaven";
  bool vsync = true;
  bool fullscreen = false;
};

class GameWindow {
 public:
  // Null, with `error` saying why, when no window or GL 3.3 context can be had.
  static std::unique_ptr<GameWindow> Open(Engine& engine, const WindowOptions& options,
                                          std::string* error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Feeds pending device events into the engine's input; closing the window asks the engine
  // to quit; focus loss and gain raise the pause notifications; F11 toggles full screen and
  // F12 takes a screenshot. False once the engine should stop.
  bool PumpEvents();
  void BeginFrame();
  void EndFrame();

  // The next EndFrame() saves the frame (scene and interface) as PNG.
  void RequestScreenshot(std::filesystem::path file);
  struct ScreenshotResult {
    std::filesystem::path file;
    bool ok = false;
    std::string error;
  };
  // The result of the last screenshot taken, once; nothing when none was taken since.
  std::optional<ScreenshotResult> TakeScreenshotResult();

  // Blocks until the GPU has finished every command so far (for honest frame timings).
  void WaitForGpu();
  void ToggleFullscreen();
  int DrawableWidth() const { return drawableWidth_; }
  int DrawableHeight() const { return drawableHeight_; }
  GlRenderer& Renderer() { return *renderer_; }
  // Seconds on a monotonic clock, for frame times.
  static double Now();

 private:
  struct Impl;
  GameWindow(Engine& engine);
  void UpdateSize();

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  GlRenderer* renderer_ = nullptr;
  int drawableWidth_ = 1, drawableHeight_ = 1;
};

}  // namespace wh
