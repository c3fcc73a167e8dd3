/*
 * Wraps a window around the engine by way of frame hooks, so any code that calls `RunFrame` draws
 * without knowing of the window. `Open` builds the window, applies the render settings and
 * installs the hooks. A screenshot request waits in `pendingScreenshot_` until the next frame's
 * opening hook passes it to the window, and its result is collected after that frame.
 */
#include "app/WindowFrames.h"

#include "app/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderScale.h"
#include "platform/render/gl/GlRenderer.h"

namespace wh {

std::unique_ptr<WindowFrames> WindowFrames::Open(Engine& engine, const CommandLine& cli,
                                                 std::string* error) {
  WindowOptions options;
  options.width = cli.windowWidth;
  options.height = cli.windowHeight;
  options.fullscreen = cli.fullscreen;
  options.vsync = !cli.noVsync;
  auto window = GameWindow::Open(engine, options, error);
  if (!window) return nullptr;
  window->Renderer().SetRenderScale(cli.renderScale ? static_cast<float>(*cli.renderScale)
                                                    : RenderScale::FromStore(engine.Store()));
  window->Renderer().SetAllFeaturesShading(cli.referenceShading);
  return std::unique_ptr<WindowFrames>(new WindowFrames(engine, std::move(window)));
}

WindowFrames::WindowFrames(Engine& engine, std::unique_ptr<GameWindow> window)
    : engine_(engine), window_(std::move(window)) {
  engine_.SetFrameHooks({
      [this] {
        // Closing the window asks the engine to quit; whoever runs the frames sees that.
        window_->PumpEvents();
        if (pendingScreenshot_) {
          window_->RequestScreenshot(std::move(*pendingScreenshot_));
          pendingScreenshot_.reset();
        }
        window_->BeginFrame();
      },
      [this] { window_->EndFrame(); },
  });
}

WindowFrames::~WindowFrames() {
  // The hooks capture `this`, so they must be gone before the window is; the engine may outlive
  // this object.
  engine_.SetFrameHooks({});
}

std::string WindowFrames::Screenshot(const std::filesystem::path& file) {
  RequestScreenshot(file);
  engine_.RunFrame();
  auto shot = TakeScreenshotResult();
  // A result for another file does not count as this request's.
  if (!shot || shot->file != file) return "the window saved no frame";
  return shot->ok ? "" : shot->error;
}

}  // namespace wh
