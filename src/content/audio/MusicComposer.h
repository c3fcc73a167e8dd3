// The game's music, composed from a few numbers per track: a song form (intro, verse, chorus,
// verse, chorus, outro) over two chord progressions, with a pad, a bass line, an arpeggio, a
// lead melody grown from a seeded motif and light drums. A track is the same on every run, lasts
// between one and two minutes and wraps its last notes into its start, so it loops without a
// seam.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace wh::MusicComposer {

// Track 0 is the main menu's; the others are the gameplay playlist.
int TrackCount();
std::string TrackName(int track);
// Mono samples at Synth::kSampleRate; an unknown track gives none.
std::vector<float> Compose(int track);
// The composed track as a clip called TrackName(track); null for an unknown track.
AudioClipPtr ComposeClip(int track);
// The track as long as composed and without its samples, for a run nobody hears.
AudioClipPtr SilentClip(int track);

}  // namespace wh::MusicComposer
