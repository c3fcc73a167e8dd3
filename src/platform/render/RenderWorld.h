// What there is to draw in an engine: the enabled cameras, renderers, lights, flares and
// particle systems, and the scene-wide render settings. It gives the particle systems each
// frame's time, which they simulate when drawn or read; a drawing backend (the OpenGL renderer)
// reads it.
#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/RenderSettings.h"

namespace wh {

class Camera;
class Engine;
class LensFlare;
class Light;
class ParticleSystem;
class Renderer;

class RenderWorld : public EngineSystem {
 public:
  // The current engine's render world, created on first use.
  static RenderWorld& Current();
  static RenderWorld& Of(Engine& engine);
  // Null when the current engine has none (or there is no engine).
  static RenderWorld* Find();

  int Order() const override { return 100; }
  void LateFrame() override;

  RenderSettings& Settings() { return settings_; }
  const RenderSettings& Settings() const { return settings_; }
  // The sun: the settings' own, or the first enabled directional light.
  Light* Sun() const;

  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<Renderer*>& Renderers() const { return renderers_; }
  const std::vector<Light*>& Lights() const { return lights_; }
  const std::vector<LensFlare*>& Flares() const { return flares_; }
  const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }

  void Add(Camera* c) { AddUnique(cameras_, c); }
  void Add(Renderer* r) { AddUnique(renderers_, r); }
  void Add(Light* l) { AddUnique(lights_, l); }
  void Add(LensFlare* f) { AddUnique(flares_, f); }
  void Add(ParticleSystem* p) { AddUnique(particles_, p); }
  void Remove(Camera* c) { std::erase(cameras_, c); }
  void Remove(Renderer* r) { std::erase(renderers_, r); }
  void Remove(Light* l);
  void Remove(LensFlare* f) { std::erase(flares_, f); }
  void Remove(ParticleSystem* p) { std::erase(particles_, p); }

 private:
  template <typename T>
  static void AddUnique(std::vector<T*>& list, T* item) {
    for (T* existing : list)
      if (existing == item) return;
    list.push_back(item);
  }

  RenderSettings settings_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<LensFlare*> flares_;
  std::vector<ParticleSystem*> particles_;
};

}  // namespace wh
