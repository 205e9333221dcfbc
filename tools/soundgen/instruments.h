// Instruments of the music and the jingles: chip-style tones, an FM bell/brass
// tone, a small drum kit and a water bubble. Each call renders one note into
// its own signal, ringing out completely, so callers can place it anywhere.
#pragma once

#include <cstdint>

#include "dsp.h"

namespace soundgen {

struct Envelope {
    double attack = 0.004;
    double decay = 0.06;
    double sustain = 0.7;
    double release = 0.04;
};

struct ChipPatch {
    enum class Wave { Pulse, Triangle } wave = Wave::Pulse;
    double duty = 0.5;
    Envelope envelope;
    double vibratoSemitones = 0.0;
    double vibratoHz = 6.0;
    double vibratoDelay = 0.12;
    double lowPassHz = 0.0;  // 0: unfiltered
};

struct FmPatch {
    double ratio = 1.0;       // modulator frequency / carrier frequency
    double indexStart = 2.0;  // modulation index at the attack
    double indexEnd = 0.5;    // index it settles to
    double indexTime = 0.08;  // seconds for most of that change
    Envelope envelope;
};

Signal chipNote(double midiNote, double gateSeconds, const ChipPatch& patch);
Signal fmNote(double midiNote, double gateSeconds, const FmPatch& patch);

Signal kickDrum();
Signal snareDrum(std::uint32_t seed);
Signal hiHat(std::uint32_t seed, bool open);

// A rising sine chirp with a fast decay: the "bloop" of an air bubble in water.
Signal bubble(double startHz, double endHz, double seconds, double decaySeconds);

}  // namespace soundgen
