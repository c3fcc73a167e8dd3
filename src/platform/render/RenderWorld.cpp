// Registry of drawable components and the per-frame particle clock.
#include "platform/render/RenderWorld.h"

#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"

namespace wh {

RenderWorld& RenderWorld::Current() {
  return Of(Engine::Current());
}

RenderWorld& RenderWorld::Of(Engine& engine) {
  if (auto* world = engine.GetSystem<RenderWorld>()) return *world;
  return engine.AddSystem(std::make_unique<RenderWorld>());
}

RenderWorld* RenderWorld::Find() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSystem<RenderWorld>() : nullptr;
}

Light* RenderWorld::Sun() const {
  if (settings_.sun) return settings_.sun;
  for (Light* l : lights_) {
    if (l->type == Light::Type::Directional) return l;
  }
  return nullptr;
}

void RenderWorld::Remove(Light* l) {
  std::erase(lights_, l);
  if (settings_.sun == l) settings_.sun = nullptr;
}

void RenderWorld::LateFrame() {
  const Clock& clock = Engine::Current().GetClock();
  // Only banked: a system is simulated when it is drawn or read, so one nobody looks at (every
  // system of a headless run) costs nothing. Deferring never adds or removes systems.
  for (ParticleSystem* p : particles_) {
    p->Defer(p->useUnscaledTime ? clock.UnscaledDeltaTime() : clock.DeltaTime());
  }
}

}  // namespace wh
