/*
 * Polls the escape key every frame and asks the application to quit.
 */
#include "game/es.h"

#include "platform/core/Engine.h"

namespace wh {

void es::Update() {
  if (Input::GetKey(Key::Escape)) Engine::Current().App().Quit();
}

}  // namespace wh
