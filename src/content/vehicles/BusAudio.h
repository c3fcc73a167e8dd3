// The sounds of a bus template: the "Audio" node with the vehicle audio's looping sources, the
// one-shot template, the reverse beep and the horn's source ("HornAs"), all through the game
// mixer's vehicle group, with the clips and tuning of the bus's kind.
#pragma once

#include <memory>

#include "content/vehicles/BusSettings.h"

namespace wh {

class AudioMixerGroup;
class GameObject;
class V_Audio;

// Needs the bus's controller (the vehicle audio reads it when enabled).
V_Audio* AddBusAudio(GameObject& bus, const BusSettings& s);

// The vehicle group of the mixer the buses of this engine route to.
std::shared_ptr<AudioMixerGroup> BusAudioMixerGroup();

}  // namespace wh
