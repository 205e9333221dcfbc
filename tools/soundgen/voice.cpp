/*
 * Produces a formant voice one sample per call to FormantVoice::next. A phase accumulator drives a
 * piecewise glottal flow. The flow's sample-to-sample difference becomes the pulse, which is mixed
 * with filtered noise and passed through four resonators in series. Phase, previous flow, jitter
 * and filter states persist between calls, so one FormantVoice must be asked for its samples in
 * order. blendVowels applies the same weight to every frequency and bandwidth of two vowel shapes.
 */
#include "voice.h"

namespace soundgen {

VowelShape blendVowels(const VowelShape& a, const VowelShape& b, double x)
{
    return {mix(a.f1, b.f1, x), mix(a.f2, b.f2, x), mix(a.f3, b.f3, x), mix(a.f4, b.f4, x),
            mix(a.b1, b.b1, x), mix(a.b2, b.b2, x), mix(a.b3, b.b3, x), mix(a.b4, b.b4, x)};
}

double FormantVoice::glottalFlow(double phase) const
{
    // Rosenberg pulse: a smooth opening, a quicker closing, then a closed phase.
    constexpr double kOpening = 0.40;
    constexpr double kClosing = 0.16;
    // The two pieces meet at phase 0.40, and from 0.56 to the end of the cycle the flow stays 0
    // (the closed phase).
    if (phase < kOpening) {
        return 0.5 * (1.0 - detCos(kPi * phase / kOpening));
    }
    if (phase < kOpening + kClosing) {
        return detCos(0.5 * kPi * (phase - kOpening) / kClosing);
    }
    return 0.0;
}

double FormantVoice::next(const VoiceControl& control)
{
    // A little cycle-to-cycle jitter keeps the voice from sounding like a buzzer.
    const double pitch = control.pitchHz * (1.0 + 0.006 * jitter_);
    phase_ += pitch * kSampleTime;
    // Subtracting 1 keeps the fractional overshoot, so cycle lengths stay exact on average. Jitter
    // is redrawn only here, so each cycle keeps a single pitch.
    if (phase_ >= 1.0) {
        phase_ -= 1.0;
        jitter_ = noise_.white();
    }
    const double flow = glottalFlow(phase_);
    // The lips radiate the flow's derivative.
    const double pulse = (flow - previousFlow_) * (kSampleRate / (4.0 * pitch));
    previousFlow_ = flow;

    // Retuned every sample because softness, like every control field, may change per sample.
    tilt_.tune(mix(6000.0, 1200.0, control.softness));
    breathColour_.tune(5000.0);
    // Breath noise is scaled between 0.6 and 0.4 more, following the flow, so it swells while the
    // glottis is open.
    const double breath = breathColour_.process(noise_.white()) * (0.6 + 0.4 * flow);
    double x = control.voicing * tilt_.process(pulse) + control.aspiration * breath;

    const VowelShape& v = control.vowel;
    const double hz[4] = {v.f1, v.f2, v.f3, v.f4};
    const double bw[4] = {v.b1, v.b2, v.b3, v.b4};
    // A cascade: each resonator filters the previous one's output. All four are retuned each
    // sample so the formants can glide.
    for (int i = 0; i < 4; ++i) {
        formants_[i].tune(hz[i], bw[i]);
        x = formants_[i].process(x);
    }
    return x;
}

}  // namespace soundgen
