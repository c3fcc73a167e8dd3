// Draws the render world with OpenGL 3.3 core: for each camera (texture targets first, then
// by depth) the clear, opaque meshes, the sky where they left the far plane, then see-through
// meshes back to front, lines, particles and flares. Needs a current GL context; only a window
// creates one.
#pragma once

#include <memory>
#include <string>

#include "platform/core/EngineSystem.h"

namespace wh {

class Console;

class GlRenderer : public EngineSystem {
 public:
  struct Stats {
    int drawCalls = 0;
    // Mesh triangles sent to the GPU, instances counted one by one.
    long long triangles = 0;
    int cameras = 0;
    // Meshes and lines that passed a camera's culling (once per camera).
    int visibleObjects = 0;
    int meshesDrawn = 0;
    // Draws that drew several copies of one mesh, and the copies they drew.
    int instancedDraws = 0;
    int instances = 0;
    int particles = 0;
    // Mesh shader builds compiled so far.
    int programs = 0;
    // The size screen cameras drew at (the window's size times the render scale).
    int renderWidth = 0, renderHeight = 0;
    // The sun's depth map: its draws and triangles (not in the counts above).
    int shadowDraws = 0;
    long long shadowTriangles = 0;
  };

  // Compiles the shaders in the current GL context, and adds the console commands
  // "render.stats", "render.instancing on|off" and "render.shadows on|off" to the current
  // engine's console.
  GlRenderer();
  ~GlRenderer() override;

  // Late in the frame; the window draws the interface (ImGui) over the scene after all Draw()s.
  int Order() const override { return 1000; }
  void Draw() override;

  // Frees the GL objects while the context still exists; afterwards Draw() does nothing.
  // The window calls it before it destroys the context.
  void Shutdown();

  // The size of the default framebuffer in pixels.
  void SetDrawableSize(int width, int height);
  const Stats& LastFrame() const;

  // Screen cameras draw at this fraction of the window's width and height (RenderScale's
  // range; clamped into it), stretched over the window before the interface draws.
  void SetRenderScale(float scale);
  float GetRenderScale() const;
  // Draws every mesh with the one shader build that switches its features by uniforms, and
  // the sky first under everything: the renderer's old, slower way, kept as the benchmarks'
  // reference for the same picture.
  void SetAllFeaturesShading(bool on);
  // Repeated opaque meshes (same mesh, material and lights) in one instanced draw; on by
  // default. Off draws each separately, the same picture.
  void SetInstancing(bool on);
  bool Instancing() const;
  // The sun's shadow map by day (when the render settings ask for it); on by default.
  void SetShadows(bool on);
  bool Shadows() const;
  // The last frame's statistics as the console shows them.
  std::string StatsText() const;

 private:
  void RegisterCommands();
  void RegisterShadowCommand(Console& console);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace wh
