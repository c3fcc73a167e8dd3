/*
 * Hangs a positional horn source, silent until played, under a bus; the child's name is the test
 * for an existing one, so a repeated call adds nothing.
 */
#include "content/audio/BusHornSource.h"

#include "content/audio/GameAudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace wh {

void AddBusHornSource(GameObject* bus) {
  if (!bus || bus->transform->Find("HornAs")) return;
  GameObject* horn = GameObject::Create("HornAs", bus->transform);
  horn->transform->SetLocalPosition({0.0f, 1.2f, 5.0f});
  auto* source = horn->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 1.0f;
  source->minDistance = 8.0f;
  // Needs a current engine, whose shared mixer supplies the group.
  source->outputAudioMixerGroup = SharedGameAudioMixer(Engine::Current())->FindGroup(kVehicleGroup);
}

}  // namespace wh
