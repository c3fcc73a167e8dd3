// The clip recipes. Each synthesised clip is a small function of a seeded generator, so the
// samples are the same on every run; loops are cut to whole cycles or cross-faded at the seam.
#include "content/audio/ClipLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/audio/EspeakSynthesizer.h"
#include "content/audio/MusicComposer.h"
#include "content/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace wh {

namespace {

using Synth::Buffer;
using Recipe = std::function<Buffer(Rng&)>;

// ---------------------------------------------------------------- vehicle

Buffer EngineLoop(Rng& rng) {
  // Recorded "high": the vehicle plays it at pitch 0.25 for idle up to 1.5 at full revs.
  Buffer b = Synth::Silence(1.0);
  // 160 Hz and 80 Hz both complete whole cycles in the one-second buffer, and the zero fades keep
  // the level constant, so the end meets the start without a click.
  Synth::AddRich(b, 0.0, 1.0, 160.0, 0.5f, 8, 0.0, 0.0);
  Synth::AddTone(b, 0.0, 1.0, 80.0, 80.0, 0.35f, 0.0, 0.0);
  // Noise has no cycle to cut at, so it is made 0.2 seconds too long and MakeLoop uses that
  // surplus for the cross-fade. The loop below indexes it by the size of `b`, so it must still be
  // at least one second long afterwards.
  Buffer rumble = Synth::Silence(1.2);
  Synth::AddNoise(rumble, rng, 0.0, 1.2, 0.6f, 0.0, 0.0);
  Synth::LowPass(rumble, 400.0);
  Synth::MakeLoop(rumble, 0.2);
  // Firing pulses at 80 Hz modulate the noise.
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / Synth::kSampleRate;
    // The factor swings between 0.2 and 1.0, so the noise pulses with the 80 Hz tone but does not
    // drop out between pulses.
    b[i] += rumble[i] * static_cast<float>(0.6 + 0.4 * std::sin(Synth::kTau * 80.0 * t));
  }
  Synth::Normalize(b, 0.8f);
  return b;
}

// Two tones 5 Hz apart beat five times a second, which gives the whistle a flutter. Five whole
// beats fit into the second, so the loop seam falls at the same point of the beat.
Buffer TurboLoop(Rng& rng) {
  Buffer b = Synth::Silence(1.0);
  Synth::AddTone(b, 0.0, 1.0, 2200.0, 2200.0, 0.3f, 0.0, 0.0);
  Synth::AddTone(b, 0.0, 1.0, 2205.0, 2205.0, 0.2f, 0.0, 0.0);
  Buffer hiss = Synth::Silence(1.2);
  Synth::AddNoise(hiss, rng, 0.0, 1.2, 0.3f, 0.0, 0.0);
  Synth::HighPass(hiss, 3000.0);
  Synth::MakeLoop(hiss, 0.2);
  Synth::Mix(b, hiss, 0.0);
  Synth::Normalize(b, 0.6f);
  return b;
}

Buffer TurboDump(Rng& rng) {
  Buffer b = Synth::Silence(0.6);
  Synth::AddNoise(b, rng, 0.0, 0.6, 1.0f, 0.01, 0.1, 5.0);
  // The two filters together leave a band of noise from about 1500 to 6000 Hz.
  Synth::HighPass(b, 1500.0);
  Synth::LowPass(b, 6000.0);
  Synth::Normalize(b, 0.7f);
  return b;
}

Buffer TransmissionWhine(Rng&) {
  Buffer b = Synth::Silence(1.0);
  Synth::AddTone(b, 0.0, 1.0, 600.0, 600.0, 0.5f, 0.0, 0.0);
  Synth::AddTone(b, 0.0, 1.0, 1200.0, 1200.0, 0.2f, 0.0, 0.0);
  // 3 Hz above the exact third harmonic of 600, so the wave shape drifts three times a second
  // instead of standing still. It is still a whole number of cycles per loop.
  Synth::AddTone(b, 0.0, 1.0, 1803.0, 1803.0, 0.08f, 0.0, 0.0);
  Synth::Normalize(b, 0.6f);
  return b;
}

Buffer SkidLoop(Rng& rng) {
  Buffer b = Synth::Silence(1.2);
  Synth::AddNoise(b, rng, 0.0, 1.2, 0.5f, 0.0, 0.0);
  Synth::HighPass(b, 900.0);
  Synth::LowPass(b, 3500.0);
  double phase = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / Synth::kSampleRate;
    // The pitch wobbles between 910 and 990 Hz, so the phase is summed sample by sample.
    // Multiplying the changing frequency by the time instead would make the wobble grow wider as
    // the clip runs.
    phase += Synth::kTau * (950.0 + 40.0 * std::sin(Synth::kTau * 5.0 * t)) / Synth::kSampleRate;
    b[i] += 0.35f * static_cast<float>(std::sin(phase));
  }
  // After the 0.2 second cross-fade the loop is a second long, which holds 950 cycles and five
  // wobbles, so the squeal lines up with itself where the ends are blended.
  Synth::MakeLoop(b, 0.2);
  Synth::Normalize(b, 0.7f);
  return b;
}

Buffer OffroadRumble(Rng& rng) {
  Buffer b = Synth::Silence(1.2);
  Synth::AddNoise(b, rng, 0.0, 1.2, 0.8f, 0.0, 0.0);
  Synth::LowPass(b, 180.0);
  // The gravel gets its own buffer because its 1200 Hz high-pass would wipe out the bed, which has
  // just been low-passed at 180 Hz. The latest grain starts at 1.15 and lasts 0.015 seconds, so it
  // fits inside the 1.2.
  Buffer gravel = Synth::Silence(1.2);
  for (int i = 0; i < 40; ++i)
    Synth::AddNoise(gravel, rng, rng.Range(0.0f, 1.15f), 0.015, 0.4f, 0.001, 0.01);
  Synth::HighPass(gravel, 1200.0);
  Synth::Mix(b, gravel, 0.0);
  Synth::MakeLoop(b, 0.2);
  Synth::Normalize(b, 0.7f);
  return b;
}

Buffer WindLoop(Rng& rng) {
  Buffer b = Synth::Silence(2.4);
  Synth::AddNoise(b, rng, 0.0, 2.4, 0.8f, 0.0, 0.0);
  // A slowly wandering low-pass gives gusts.
  double y = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / Synth::kSampleRate;
    // The two sines can take away at most 350 + 150, so the cutoff stays between 0 and 1000 Hz and
    // does not go negative. Raising either depth without raising the 500 would break that.
    const double cutoff =
        500.0 + 350.0 * std::sin(Synth::kTau * 0.41 * t) + 150.0 * std::sin(Synth::kTau * 1.3 * t);
    // Turns the cutoff into the share of the gap to the input that `y` closes in this sample. It
    // is worked out again for each sample because the cutoff moves; at a cutoff near 0 the output
    // almost stands still.
    const double a = 1.0 - std::exp(-Synth::kTau * cutoff / Synth::kSampleRate);
    y += a * (b[i] - y);
    b[i] = static_cast<float>(y);
  }
  Synth::MakeLoop(b, 0.4);
  Synth::Normalize(b, 0.6f);
  return b;
}

Buffer DragLoop(Rng& rng, bool hard) {
  Buffer b = Synth::Silence(1.2);
  Synth::AddNoise(b, rng, 0.0, 1.2, 0.6f, 0.0, 0.0);
  // A hard surface gets bright noise plus two gliding squeals, added after the filter so that they
  // keep their full level. A soft one keeps only the dull part of the noise.
  if (hard) {
    Synth::HighPass(b, 1500.0);
    Synth::AddTone(b, 0.0, 1.2, 1800.0, 1750.0, 0.2f, 0.0, 0.0);
    Synth::AddTone(b, 0.0, 1.2, 2630.0, 2690.0, 0.12f, 0.0, 0.0);
  } else {
    Synth::LowPass(b, 600.0);
  }
  Synth::MakeLoop(b, 0.2);
  Synth::Normalize(b, 0.6f);
  return b;
}

Buffer Bump(Rng& rng) {
  Buffer b = Synth::Silence(0.25);
  Synth::AddTone(b, 0.0, 0.25, 90.0, 40.0, 0.9f, 0.002, 0.05, 14.0);
  // The click has a separate buffer so that the low-pass shapes it without touching the falling
  // thump.
  Buffer click = Synth::Silence(0.25);
  Synth::AddNoise(click, rng, 0.0, 0.03, 0.5f, 0.001, 0.02);
  Synth::LowPass(click, 2000.0);
  Synth::Mix(b, click, 0.0);
  Synth::Normalize(b, 0.8f);
  return b;
}

Buffer Impact(Rng& rng, bool hard) {
  const double length = hard ? 0.6 : 0.4;
  Buffer b = Synth::Silence(length);
  Synth::AddTone(b, 0.0, length, 110.0, 50.0, 0.9f, 0.001, 0.05, 10.0);
  Buffer crash = Synth::Silence(length);
  Synth::AddNoise(crash, rng, 0.0, length, 0.8f, 0.001, 0.05, hard ? 9.0 : 16.0);
  Synth::LowPass(crash, hard ? 5000.0 : 900.0);
  Synth::Mix(b, crash, 0.0);
  if (hard) {
    // These partials are not whole multiples of each other (742 / 310 is about 2.4), which makes
    // the ring sound like struck metal and not like a note. Each one sags by one percent over its
    // length.
    for (double f : {310.0, 742.0, 1131.0, 1870.0})
      Synth::AddTone(b, 0.0, length, f, f * 0.99, 0.15f, 0.001, 0.05, 7.0);
  }
  Synth::Normalize(b, 0.9f);
  return b;
}

Buffer Scratch(Rng& rng) {
  Buffer b = Synth::Silence(0.35);
  // Six overlapping bursts about 0.05 seconds apart, with a small random delay to avoid a regular
  // rattle. The last can start at 0.27 and ends by 0.33, inside the 0.35 buffer.
  for (int i = 0; i < 6; ++i)
    Synth::AddNoise(b, rng, i * 0.05 + rng.Range(0.0f, 0.02f), 0.06, 0.7f, 0.005, 0.03);
  Synth::HighPass(b, 2500.0);
  Synth::AddTone(b, 0.0, 0.35, 3100.0, 2700.0, 0.15f, 0.01, 0.1);
  Synth::Normalize(b, 0.8f);
  return b;
}

Buffer AirBrake(Rng& rng, int variant) {
  // A higher variant is longer, thinner and dies away faster: variant 0 lasts 0.7 seconds above
  // 2000 Hz, variant 2 lasts 1.1 seconds above 3000 Hz.
  const double length = 0.7 + 0.2 * variant;
  Buffer b = Synth::Silence(length);
  Synth::AddNoise(b, rng, 0.0, length, 1.0f, 0.01, length * 0.6, 1.5 + variant);
  Synth::HighPass(b, 2000.0 + 500.0 * variant);
  Synth::LowPass(b, 9000.0);
  Synth::Normalize(b, 0.7f);
  return b;
}

// A square-ish beep that is on for `on` of every `period` seconds; loops exactly.
Buffer Beeper(double freq, double period, double on, int repeats) {
  // The silent rest of each period is part of the buffer, so playing the clip in a loop keeps the
  // rhythm. `on` has to be shorter than `period`, or the beeps run into each other.
  Buffer b = Synth::Silence(period * repeats);
  for (int i = 0; i < repeats; ++i) {
    Synth::AddTone(b, i * period, on, freq, freq, 0.6f, 0.005, 0.01);
    Synth::AddTone(b, i * period, on, freq * 3.0, freq * 3.0, 0.12f, 0.005, 0.01);
  }
  return b;
}

Buffer GearClick(Rng& rng) {
  Buffer b = Synth::Silence(0.08);
  Synth::AddNoise(b, rng, 0.0, 0.02, 0.8f, 0.0005, 0.01);
  Synth::AddTone(b, 0.0, 0.08, 3000.0, 2600.0, 0.4f, 0.0005, 0.02, 60.0);
  // A second, lower click 0.03 seconds after the first; its 0.05 seconds end exactly with the
  // buffer.
  Synth::AddTone(b, 0.03, 0.05, 1800.0, 1800.0, 0.3f, 0.0005, 0.02, 80.0);
  Synth::Normalize(b, 0.8f);
  return b;
}

Buffer Horn(int variant) {
  struct Pair {
    double low, high, vibrato;
  };
  // In each pair the upper note is about 1.26 times the lower, a major third. Only the last pair
  // has vibrato. `variant` indexes this table directly, so it must be 0, 1 or 2.
  const Pair pairs[] = {{350.0, 440.0, 0.0}, {300.0, 378.0, 0.0}, {220.0, 277.0, 5.5}};
  const Pair p = pairs[variant];
  Buffer b = Synth::Silence(1.2);
  Synth::AddRich(b, 0.0, 1.2, p.low, 0.5f, 10, 0.03, 0.12, 0.0, p.vibrato, 0.006);
  Synth::AddRich(b, 0.0, 1.2, p.high, 0.4f, 10, 0.03, 0.12, 0.0, p.vibrato, 0.006);
  Synth::LowPass(b, 3500.0);
  Synth::Normalize(b, 0.8f);
  return b;
}

Buffer Door(Rng& rng, bool open) {
  Buffer b = Synth::Silence(1.1);
  Buffer hiss = Synth::Silence(1.1);
  Synth::AddNoise(hiss, rng, open ? 0.0 : 0.1, 0.7, 0.7f, 0.02, 0.3);
  Synth::HighPass(hiss, 2500.0);
  Synth::Mix(b, hiss, 0.0);
  // An opening door hisses first and knocks at the end of its travel; a closing one knocks at once
  // and hisses from 0.1 seconds on. The late clunk ends at 1.05, within the 1.1 buffer.
  const double clunk = open ? 0.75 : 0.0;
  Synth::AddTone(b, clunk, 0.3, 140.0, 70.0, 0.8f, 0.002, 0.05, 15.0);
  Buffer knock = Synth::Silence(0.3);
  Synth::AddNoise(knock, rng, 0.0, 0.05, 0.6f, 0.001, 0.03);
  Synth::LowPass(knock, 1500.0);
  Synth::Mix(b, knock, clunk);
  Synth::Normalize(b, 0.8f);
  return b;
}

void Bell(Buffer& b, double start, double freq, float amp, double length) {
  // The upper partials are weaker and, through the `3.0 + ratio` decay, fade sooner, so the strike
  // is bright and the tail is close to a pure tone. The notes are added into `b`, which lets one
  // bell ring over another.
  for (auto [ratio, a] : {std::pair{1.0, 1.0f}, {2.0, 0.5f}, {2.76, 0.3f}, {5.4, 0.12f}}) {
    Synth::AddTone(b, start, length, freq * ratio, freq * ratio, amp * a, 0.002, 0.05, 3.0 + ratio);
  }
}

Buffer NextStopBell(Rng&) {
  Buffer b = Synth::Silence(1.6);
  Bell(b, 0.0, Synth::NoteHz(76), 0.6f, 1.0);    // E5
  Bell(b, 0.45, Synth::NoteHz(72), 0.6f, 1.15);  // C5
  Synth::Normalize(b, 0.8f);
  return b;
}

Buffer UiClick(Rng& rng) {
  Buffer b = Synth::Silence(0.05);
  Synth::AddTone(b, 0.0, 0.05, 1800.0, 1200.0, 0.6f, 0.0005, 0.01, 70.0);
  Synth::AddNoise(b, rng, 0.0, 0.008, 0.3f, 0.0005, 0.004);
  Synth::Normalize(b, 0.7f);
  return b;
}

Buffer Whoosh(Rng& rng, double length, double f0, double f1) {
  Buffer b = Synth::Silence(length);
  // The fades are shares of the length, so a shorter whoosh keeps the same swell. The glide from
  // `f0` to `f1` gives the direction; the callers here pass rising pairs.
  Synth::AddTone(b, 0.0, length, f0, f1, 0.4f, length * 0.3, length * 0.5);
  Buffer air = Synth::Silence(length);
  Synth::AddNoise(air, rng, 0.0, length, 0.4f, length * 0.4, length * 0.5);
  Synth::HighPass(air, 1500.0);
  Synth::Mix(b, air, 0.0);
  Synth::Normalize(b, 0.6f);
  return b;
}

// Plucked notes one after another (MIDI numbers), each `step` seconds apart.
Buffer Notes(std::initializer_list<int> notes, double step, double ring, int harmonics,
             float peak) {
  // The length is the start of the last note plus its ring: four notes at 0.06 with a ring of 0.3
  // give 0.48 seconds. The list must hold at least one note, since `size() - 1` is unsigned and
  // would wrap.
  Buffer b = Synth::Silence(step * (notes.size() - 1) + ring);
  double t = 0.0;
  for (int n : notes) {
    Synth::AddRich(b, t, ring, Synth::NoteHz(n), 0.5f, harmonics, 0.003, 0.05, 6.0);
    t += step;
  }
  Synth::Normalize(b, peak);
  return b;
}

Buffer CashCollect(Rng& rng) {
  Buffer b = Synth::Silence(0.8);
  Synth::AddNoise(b, rng, 0.0, 0.04, 0.6f, 0.001, 0.02);
  // Runs before the bells are added, so it thins only the noise burst.
  Synth::HighPass(b, 1000.0);
  Bell(b, 0.05, Synth::NoteHz(88), 0.35f, 0.7);   // E6
  Bell(b, 0.12, Synth::NoteHz(93), 0.35f, 0.65);  // A6
  Synth::Normalize(b, 0.8f);
  return b;
}

Buffer Collided(Rng& rng) {
  // Starts from the finished hard impact and lays eight short ticks over it. The sum can exceed
  // the peak that Impact set, so it is normalised again below.
  Buffer b = Impact(rng, true);
  Buffer rattle = Synth::Silence(Synth::Seconds(b));
  for (int i = 0; i < 8; ++i)
    Synth::AddNoise(rattle, rng, 0.05 + i * 0.04, 0.03, 0.3f, 0.001, 0.02);
  Synth::HighPass(rattle, 3000.0);
  Synth::Mix(b, rattle, 0.0);
  Synth::Normalize(b, 0.9f);
  return b;
}

Buffer Fanfare(bool second) {
  Buffer b = Synth::Silence(second ? 2.0 : 1.5);
  if (!second) {
    double t = 0.0;
    for (int n : {67, 72, 76, 79}) {
      Synth::AddRich(b, t, 0.5, Synth::NoteHz(n), 0.4f, 6, 0.01, 0.1, 3.0);
      t += 0.18;
    }
    // The loop above leaves `t` at 4 * 0.18 = 0.72, and the held last note starts right there. If
    // the step or the number of notes changes, this start has to change too.
    Synth::AddRich(b, 0.72, 0.75, Synth::NoteHz(79), 0.4f, 6, 0.01, 0.3);
  } else {
    for (int n : {72, 76, 79, 84})
      Synth::AddRich(b, 0.0, 2.0, Synth::NoteHz(n), 0.3f, 6, 0.02, 0.8, 1.2);
    Synth::AddTone(b, 0.0, 2.0, Synth::NoteHz(48), Synth::NoteHz(48), 0.4f, 0.02, 0.8, 1.5);
  }
  Synth::Normalize(b, 0.8f);
  return b;
}

Buffer RainLoop(Rng& rng) {
  Buffer b = Synth::Silence(3.4);
  Synth::AddNoise(b, rng, 0.0, 3.4, 0.5f, 0.0, 0.0);
  Synth::LowPass(b, 2500.0);
  Buffer drops = Synth::Silence(3.4);
  // Each drop is a very short tone that falls to 70 percent of its pitch. The latest starts at
  // 3.35 and ends at 3.38, so no drop is cut off by the 3.4 second buffer.
  for (int i = 0; i < 260; ++i) {
    const double f = rng.Range(1800.0f, 5000.0f);
    Synth::AddTone(drops, rng.Range(0.0f, 3.35f), 0.03, f, f * 0.7, rng.Range(0.05f, 0.25f), 0.0005,
                   0.01, 120.0);
  }
  Synth::Mix(b, drops, 0.0);
  Synth::MakeLoop(b, 0.4);
  Synth::Normalize(b, 0.6f);
  return b;
}

// ---------------------------------------------------------------- the table

struct Spoken {
  // Both pointers refer to string literals in BuildEntries, so nothing has to own or free them.
  const char* text;
  const char* voice;
};

struct Entry {
  std::string name;
  Recipe recipe;    // synthesised, or
  Spoken spoken{};  // spoken when `recipe` is empty
};

// Lists the recipes without running them, so building the table produces no samples. A name also
// seeds its clip's random generator, so renaming a noisy clip changes its sound. Numbered names
// must run from 0 without a gap, because Family stops at the first number that is absent.
std::vector<Entry> BuildEntries() {
  std::vector<Entry> e;
  auto add = [&](std::string name, Recipe r) {
    e.push_back(Entry{std::move(name), std::move(r), {}});
  };
  // The null recipe is what marks an entry as spoken for Clip, SpokenNames and SpokenText.
  auto say = [&](std::string name, const char* text, const char* voice) {
    e.push_back(Entry{std::move(name), nullptr, Spoken{text, voice}});
  };

  add("engine_loop", EngineLoop);
  add("turbo_loop", TurboLoop);
  add("turbo_dump", TurboDump);
  add("transmission_whine", TransmissionWhine);
  add("skid_loop", SkidLoop);
  add("offroad_rumble", OffroadRumble);
  add("wind_loop", WindLoop);
  add("drag_hard_loop", [](Rng& r) { return DragLoop(r, true); });
  add("drag_soft_loop", [](Rng& r) { return DragLoop(r, false); });
  add("bump", Bump);
  add("impact_hard", [](Rng& r) { return Impact(r, true); });
  add("impact_soft", [](Rng& r) { return Impact(r, false); });
  add("scratch", Scratch);
  for (int i = 0; i < 3; ++i)
    add("air_brake_" + std::to_string(i), [i](Rng& r) { return AirBrake(r, i); });
  add("reverse_beep", [](Rng&) { return Beeper(1000.0, 1.0, 0.5, 1); });
  add("obstacle_beep", [](Rng&) { return Beeper(2000.0, 0.25, 0.12, 1); });
  add("gear_click", GearClick);
  for (int i = 0; i < 3; ++i) add("horn_" + std::to_string(i), [i](Rng&) { return Horn(i); });

  add("door_open", [](Rng& r) { return Door(r, true); });
  add("door_close", [](Rng& r) { return Door(r, false); });
  add("next_stop_bell", NextStopBell);
  add("ui_click", UiClick);
  add("panel_appear", [](Rng& r) { return Whoosh(r, 0.3, 400.0, 900.0); });
  add("panel_top_bar", [](Rng& r) { return Whoosh(r, 0.25, 600.0, 1200.0); });
  add("panel_bar", [](Rng&) { return Notes({84}, 0.1, 0.2, 3, 0.6f); });
  add("coin_collect", [](Rng&) { return Notes({83, 88}, 0.07, 0.25, 3, 0.7f); });
  add("cash_collect", CashCollect);
  add("star_collect", [](Rng&) { return Notes({84, 88, 91, 96}, 0.06, 0.3, 2, 0.7f); });
  add("collided", Collided);
  add("success_panel", [](Rng&) { return Notes({72, 76, 79, 84}, 0.1, 0.6, 5, 0.75f); });
  add("info_panel", [](Rng&) { return Notes({79, 74}, 0.12, 0.3, 2, 0.6f); });
  add("pre_level_complete_0", [](Rng&) { return Fanfare(false); });
  add("pre_level_complete_1", [](Rng&) { return Fanfare(true); });
  add("rain_loop", RainLoop);

  // Composed, one to two minutes each, and looping.
  for (int i = 0; i < MusicComposer::TrackCount(); ++i)
    add(MusicComposer::TrackName(i), [i](Rng&) { return MusicComposer::Compose(i); });

  say("voice_next_stop", "Next stop:", "en+f3");
  say("voice_hello_male_0", "Hello!", "en+m3");
  say("voice_hello_male_1", "Good morning, driver.", "en+m1");
  say("voice_hello_male_2", "Hi there.", "en+m5");
  say("voice_hello_female_0", "Hello!", "en+f2");
  say("voice_hello_female_1", "Good morning.", "en+f4");
  say("voice_hello_female_2", "Hi, driver.", "en+f1");
  say("voice_complement_male_0", "Great driving!", "en+m3");
  say("voice_complement_male_1", "That was a smooth ride.", "en+m1");
  say("voice_complement_male_2", "Thank you, excellent trip!", "en+m5");
  say("voice_complement_female_0", "Lovely ride, thank you!", "en+f2");
  say("voice_complement_female_1", "You drive so well!", "en+f4");
  say("voice_complement_female_2", "Perfect, thanks!", "en+f1");
  say("voice_complain_male_0", "That was a rough ride.", "en+m3");
  say("voice_complain_male_1", "Drive more carefully!", "en+m1");
  say("voice_complain_male_2", "You took far too long.", "en+m5");
  say("voice_complain_female_0", "That was awful.", "en+f2");
  say("voice_complain_female_1", "Please be more careful!", "en+f4");
  say("voice_complain_female_2", "I nearly fell over!", "en+f1");
  say("voice_bye_male_0", "Goodbye!", "en+m3");
  say("voice_bye_male_1", "Thanks, bye.", "en+m1");
  say("voice_bye_male_2", "See you.", "en+m5");
  say("voice_bye_female_0", "Bye bye!", "en+f2");
  say("voice_bye_female_1", "Thank you, goodbye.", "en+f4");
  say("voice_bye_female_2", "See you later.", "en+f1");
  say("voice_angry_0", "Hey! Watch where you are going!", "en+m3");
  say("voice_angry_1", "What are you doing?", "en+f2");
  say("voice_angry_2", "Are you crazy?", "en+m1");
  say("voice_angry_3", "Ouch! Be careful!", "en+f4");
  say("voice_ran_over_0", "Oh no! You just ran over someone!", "en+f3");
  say("voice_ran_over_1", "Stop! You hit a person!", "en+m3");
  return e;
}

// Built on first use and unchanged afterwards, so the pointers FindEntry returns stay valid for
// the rest of the run.
const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = BuildEntries();
  return entries;
}

// Scans from the front, so if a name were entered twice the first entry would win.
const Entry* FindEntry(std::string_view name) {
  for (const Entry& e : Entries()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// The stand-in for a line that could not be spoken: two soft notes, about as long as a word.
AudioClipPtr FallbackTone(const std::string& name) {
  Buffer b = Synth::Silence(0.35);
  Synth::AddTone(b, 0.0, 0.15, 660.0, 660.0, 0.4f, 0.005, 0.03);
  Synth::AddTone(b, 0.18, 0.15, 550.0, 550.0, 0.4f, 0.005, 0.03);
  return AudioClip::Create(name, Synth::kSampleRate, std::move(b));
}

}  // namespace

// ---------------------------------------------------------------- the library

ClipLibrary::ClipLibrary(std::unique_ptr<SpeechSynthesizer> speech)
    : speech_(speech ? std::move(speech) : std::make_unique<EspeakSynthesizer>()) {}

ClipLibrary::~ClipLibrary() = default;

ClipLibrary& ClipLibrary::Get() {
  return Of(Engine::Current());
}

// Keeps one library, and so one clip cache, for each engine. The first call adds a system, so it
// should not happen while the engine is walking its systems.
ClipLibrary& ClipLibrary::Of(Engine& engine) {
  if (auto* existing = engine.GetSystem<ClipLibrary>()) return *existing;
  return engine.AddSystem(std::make_unique<ClipLibrary>());
}

// Lists the table's clips in table order. Stop names are absent because they are made from
// whatever text is asked for.
const std::vector<std::string>& ClipLibrary::Names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Entry& e : Entries()) n.push_back(e.name);
    return n;
  }();
  return names;
}

const std::vector<std::string>& ClipLibrary::SpokenNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Entry& e : Entries()) {
      if (!e.recipe) n.push_back(e.name);
    }
    return n;
  }();
  return names;
}

// Answers from the names alone without making a clip. The prefix by itself does not count as a
// stop name, since there would be nothing to speak.
bool ClipLibrary::Has(std::string_view name) {
  return FindEntry(name) ||
         (name.starts_with(kStopNamePrefix) && name.size() > kStopNamePrefix.size());
}

// For a stop name the text is simply the part after the prefix. A synthesised or unknown clip
// gives an empty string.
std::string ClipLibrary::SpokenText(std::string_view name) {
  if (name.starts_with(kStopNamePrefix)) return std::string(name.substr(kStopNamePrefix.size()));
  const Entry* e = FindEntry(name);
  return (e && !e->recipe) ? e->spoken.text : "";
}

AudioClipPtr ClipLibrary::Clip(std::string_view name) {
  // Whatever was made first is kept, including a fallback tone, so a line that could not be spoken
  // is not tried again by this library.
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  const std::string key(name);
  AudioClipPtr clip;
  if (name.starts_with(kStopNamePrefix) && name.size() > kStopNamePrefix.size()) {
    clip = Speak(key, SpokenText(name), "en+f3");
  } else if (const Entry* e = FindEntry(name)) {
    if (e->recipe) {
      // A fresh generator seeded from the clip's own name makes its samples independent of which
      // clips were requested earlier.
      Rng rng(Synth::SeedFor(e->name));
      clip = AudioClip::Create(e->name, Synth::kSampleRate, e->recipe(rng));
    } else {
      clip = Speak(key, e->spoken.text, e->spoken.voice);
    }
  } else {
    Log::Warning("Clip library: no clip named '{}'", name);
    // Returns before the cache is filled, so each request for an unknown name warns again and the
    // caller has to cope with null.
    return nullptr;
  }
  cache_.emplace(key, clip);
  return clip;
}

// Goes through Clip so that a stop name is cached like any other clip. An empty name leaves only
// the prefix, which Clip then looks up as an ordinary table name.
AudioClipPtr ClipLibrary::StopName(std::string_view stopName) {
  return Clip(std::string(kStopNamePrefix) + std::string(stopName));
}

// Counts up until a number is absent: "horn" gives horn_0, horn_1 and horn_2 and stops at horn_3.
// An unknown prefix gives an empty list. The first call makes each clip that is not cached yet,
// which can take time for a spoken family.
std::vector<AudioClipPtr> ClipLibrary::Family(std::string_view prefix) {
  std::vector<AudioClipPtr> clips;
  for (int i = 0;; ++i) {
    const std::string name = std::string(prefix) + "_" + std::to_string(i);
    if (!FindEntry(name)) break;
    clips.push_back(Clip(name));
  }
  return clips;
}

AudioClipPtr ClipLibrary::Speak(const std::string& name, const std::string& text,
                                const std::string& voice) {
  std::vector<int16_t> samples;
  int rate = 0;
  std::string error;
  // A success report alone is not enough: a zero rate or an empty sample list also leads to the
  // tone, so the caller gets a clip either way.
  if (speech_->Speak(text, voice, samples, rate, error) && rate > 0 && !samples.empty()) {
    return AudioClip::FromInt16(name, rate, samples);
  }
  Log::Warning("Clip library: cannot speak '{}' ({}); using a tone instead", text, error);
  return FallbackTone(name);
}

}  // namespace wh
