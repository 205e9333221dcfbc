// A small cascade formant voice: a glottal pulse train and aspiration noise
// filtered through four formant resonators. Parameters may change every
// sample, which is how vowels glide into each other.
#pragma once

#include <cstdint>

#include "det_math.h"
#include "dsp.h"

namespace soundgen {

struct VowelShape {
    double f1, f2, f3, f4;
    double b1, b2, b3, b4;
};

// Vowel targets for a light, cartoon-sized voice.
inline constexpr VowelShape kVowelU{360, 900, 2500, 3500, 70, 90, 140, 200};
inline constexpr VowelShape kVowelA{820, 1300, 2700, 3700, 90, 100, 150, 200};

VowelShape blendVowels(const VowelShape& a, const VowelShape& b, double x);

struct VoiceControl {
    double pitchHz = 200.0;
    double voicing = 1.0;     // level of the glottal pulses
    double aspiration = 0.0;  // level of breath noise through the formants
    double softness = 0.5;    // 0 pressed and bright .. 1 lax and dull
    VowelShape vowel = kVowelA;
};

class FormantVoice {
public:
    explicit FormantVoice(std::uint32_t seed) : noise_(seed) {}
    double next(const VoiceControl& control);

private:
    double glottalFlow(double phase) const;

    Noise noise_;
    double phase_ = 0.0;
    double previousFlow_ = 0.0;
    double jitter_ = 0.0;
    OnePoleLowPass tilt_;
    OnePoleLowPass breathColour_;
    Resonator formants_[4];
};

}  // namespace soundgen
