// SDL window, GL context, Dear ImGui and the frame's event pump.
#include "platform/render/gl/GameWindow.h"

#include <GL/glew.h>
#include <SDL.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <ctime>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/gl/DeviceInput.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiRenderer.h"
#include "platform/ui/UiSystem.h"

namespace wh {
namespace {

// Owns the game's window and what hangs on it: SDL, the OpenGL context, Dear ImGui and the link to
// the engine's renderer. Open starts them in the order they depend on each other, and the
// destructor takes down whatever was started, which also serves an Open that fails halfway. In a
// frame PumpEvents feeds input, BeginFrame opens the interface's frame, and EndFrame draws the
// interface over the picture, takes a requested screenshot and swaps. The drawable size is shared
// with input and renderer through UpdateSize.
std::filesystem::path DefaultScreenshotName() {
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  return fmt::format("wheelhaven-{}.png", stamp);
}

}  // namespace

// The handles and the started flags record how far Open got, so the destructor can skip what was
// never set up.
struct GameWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  ImGuiContext* imgui = nullptr;
  bool sdlStarted = false, imguiSdl = false, imguiGl = false;
  DeviceInput devices;
  // The file of a pending request, taken up by the next EndFrame; the outcome then waits in
  // `result` until it is collected.
  std::optional<std::filesystem::path> screenshot;
  std::optional<ScreenshotResult> result;
  std::vector<uint8_t> pixels;
  bool fullscreen = false;
  // Textures of the interface's pixel sprites, freed once their sprite is gone.
  std::vector<std::pair<std::weak_ptr<const Sprite>, GLuint>> spriteTextures;

  // Returns the sprite's texture as ImGui's handle, uploading it on first use. Needs the GL
  // context current.
  void* SpriteTexture(const std::shared_ptr<const Sprite>& sprite) {
    GLuint found = 0;
    // The walk goes on after a match, so textures of expired sprites are freed on each call.
    for (auto it = spriteTextures.begin(); it != spriteTextures.end();) {
      // Comparing the locked pointer, not a stored address, keeps a new sprite at a reused address
      // from getting a dead sprite's texture.
      auto live = it->first.lock();
      if (!live) {
        glDeleteTextures(1, &it->second);
        it = spriteTextures.erase(it);
        continue;
      }
      if (live == sprite) found = it->second;
      ++it;
    }
    // An empty sprite gets handle 0 and no entry in the list.
    if (found == 0 && sprite->Width() > 0 && sprite->Height() > 0) {
      glGenTextures(1, &found);
      glBindTexture(GL_TEXTURE_2D, found);
      // OpenGL's default minifying filter expects mipmaps; with only level 0 uploaded the texture
      // would be incomplete.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->Width(), sprite->Height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, sprite->Pixels().data());
      glBindTexture(GL_TEXTURE_2D, 0);
      spriteTextures.emplace_back(sprite, found);
    }
    return reinterpret_cast<void*>(static_cast<uintptr_t>(found));
  }
};

GameWindow::GameWindow(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

// On failure returns null with the reason in `error`, if given. The message is built before `w` is
// destroyed, so SDL's error text is read before the clean-up runs.
std::unique_ptr<GameWindow> GameWindow::Open(Engine& engine, const WindowOptions& options,
                                             std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  std::unique_ptr<GameWindow> w(new GameWindow(engine));
  Impl& d = *w->impl_;
  // Touches come as finger events only, not also as a pretend mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    return fail(fmt::format("cannot start SDL video: {}", SDL_GetError()));
  }
  d.sdlStarted = true;
  // These attributes apply to windows and contexts created afterwards, so they must come before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  d.fullscreen = options.fullscreen;
  d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
  if (!d.window) return fail(fmt::format("cannot open a window: {}", SDL_GetError()));
  d.context = SDL_GL_CreateContext(d.window);
  if (!d.context)
    return fail(fmt::format("cannot create an OpenGL 3.3 core context: {}", SDL_GetError()));
  SDL_GL_MakeCurrent(d.window, d.context);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  // Without this, older GLEW releases can leave functions unloaded on a core context. glewInit
  // itself needs the context made current above.
  glewExperimental = GL_TRUE;
  if (GLenum err = glewInit(); err != GLEW_OK) {
    return fail(fmt::format("cannot load OpenGL functions: {}",
                            reinterpret_cast<const char*>(glewGetErrorString(err))));
  }
  // GLEW may leave a harmless error flag behind on core contexts.
  glGetError();
  Log::Info("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  IMGUI_CHECKVERSION();
  d.imgui = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // Stops ImGui from saving its window layout to a file.
  io.IniFilename = nullptr;
  // The interface's own fonts (DejaVu at the size it draws from); ImGui's built-in one otherwise.
  if (!UiRenderer::LoadFonts()) io.Fonts->AddFontDefault();
  d.imguiSdl = ImGui_ImplSDL2_InitForOpenGL(d.window, d.context);
  d.imguiGl = ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!d.imguiSdl || !d.imguiGl) return fail("cannot start Dear ImGui's SDL and OpenGL backends");

  // The engine owns the renderer; this is a borrowed pointer. It stays null if an earlier step
  // fails, which the destructor checks.
  w->renderer_ = &engine.AddSystem(std::make_unique<GlRenderer>());
  // The provider keeps a raw pointer to Impl. Impl lives on the heap, so it stays put when the
  // window's unique_ptr is moved, and the destructor clears the provider.
  Impl* impl = &d;
  UiSystem::Get().textureProvider = [impl](const std::shared_ptr<const Sprite>& sprite) {
    return impl->SpriteTexture(sprite);
  };
  RenderWorld::Of(engine);
  // Runs once `renderer_` is set, so the renderer gets its first size here.
  w->UpdateSize();
  // Gamepads plugged in before start arrive as device-added events too.
  return w;
}

// GL objects go while the context still exists, and ImGui's backends go before ImGui's own
// context.
GameWindow::~GameWindow() {
  Impl& d = *impl_;
  // The engine owns the renderer and may outlive the window: free its GL objects now.
  if (renderer_) renderer_->Shutdown();
  if (UiSystem* ui = UiSystem::Find()) ui->textureProvider = nullptr;
  for (auto& [sprite, texture] : d.spriteTextures) glDeleteTextures(1, &texture);
  if (d.imguiGl) ImGui_ImplOpenGL3_Shutdown();
  if (d.imguiSdl) ImGui_ImplSDL2_Shutdown();
  if (d.imgui) ImGui::DestroyContext(d.imgui);
  if (d.context) SDL_GL_DeleteContext(d.context);
  if (d.window) SDL_DestroyWindow(d.window);
  if (d.sdlStarted) SDL_Quit();
}

// Seconds from an arbitrary start, so only differences between two calls mean anything.
double GameWindow::Now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// Uses drawable pixels, which can outnumber window units on high-density screens.
void GameWindow::UpdateSize() {
  SDL_GL_GetDrawableSize(impl_->window, &drawableWidth_, &drawableHeight_);
  engine_.GetInput().SetScreenSize(drawableWidth_, drawableHeight_);
  if (renderer_) renderer_->SetDrawableSize(drawableWidth_, drawableHeight_);
}

// Handles the waiting events, then writes the axes once. Returns false as soon as a quit has been
// requested.
bool GameWindow::PumpEvents() {
  Impl& d = *impl_;
  InputState& input = engine_.GetInput();
  // Window units, kept beside the drawable size because SDL gives mouse positions in them.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(d.window, &ww, &wh);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
      case SDL_QUIT:
        engine_.RequestQuit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) engine_.RequestQuit();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.App().NotifyPause(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.App().NotifyPause(false);
        // Both sizes are refreshed at once, so pointer events later in the same loop convert with
        // the new scale.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          UpdateSize();
          SDL_GetWindowSize(d.window, &ww, &wh);
        }
        break;
      case SDL_KEYDOWN:
        // Without the repeat check, holding F11 would keep flipping the mode. The key still
        // reaches HandleEvent below.
        if (!e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F11) ToggleFullscreen();
        if (!e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F12)
          RequestScreenshot(DefaultScreenshotName());
        break;
      default:
        break;
    }
    d.devices.HandleEvent(e, input, ww, wh, drawableWidth_, drawableHeight_);
  }
  d.devices.UpdateAxes(input);
  return !engine_.QuitRequested();
}

// The backends go first because they hand ImGui the display size, time and input that NewFrame
// works from.
void GameWindow::BeginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

// Pairs with BeginFrame: ImGui::Render closes the frame opened there.
void GameWindow::EndFrame() {
  Impl& d = *impl_;
  ImGui::Render();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // Reads the back buffer after the interface is drawn and before the swap, since its contents are
  // undefined afterwards.
  if (d.screenshot) {
    ScreenshotResult r;
    r.file = *d.screenshot;
    // Four bytes per pixel, so 1280x720 needs 3,686,400. The buffer is kept for later screenshots.
    d.pixels.resize(static_cast<size_t>(drawableWidth_) * drawableHeight_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, drawableWidth_, drawableHeight_, GL_RGBA, GL_UNSIGNED_BYTE, d.pixels.data());
    r.ok = ImageFile::WritePng(r.file, drawableWidth_, drawableHeight_, d.pixels.data(), true,
                               &r.error);
    if (r.ok) {
      Log::Info("Screenshot saved to {}", r.file.string());
    } else {
      Log::Error("Screenshot failed: {}", r.error);
    }
    // Success and failure are both reported, and clearing the request makes it a single shot.
    d.result = std::move(r);
    d.screenshot.reset();
  }
  SDL_GL_SwapWindow(d.window);
}

// A second request before the next EndFrame replaces the first.
void GameWindow::RequestScreenshot(std::filesystem::path file) {
  impl_->screenshot = std::move(file);
}

std::optional<GameWindow::ScreenshotResult> GameWindow::TakeScreenshotResult() {
  // Moving from an optional leaves it engaged, so without the reset the next call would hand out
  // an emptied result.
  auto r = std::move(impl_->result);
  impl_->result.reset();
  return r;
}

// Blocks until the GL commands issued so far have completed.
void GameWindow::WaitForGpu() {
  glFinish();
}

// Uses desktop fullscreen, which keeps the display's current mode. The size is refreshed here
// without waiting for the resize event.
void GameWindow::ToggleFullscreen() {
  Impl& d = *impl_;
  d.fullscreen = !d.fullscreen;
  SDL_SetWindowFullscreen(d.window, d.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  UpdateSize();
}

}  // namespace wh
