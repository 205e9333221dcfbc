// Water effects: the gulp of each swallow and the spew of a failed round.
#include "det_math.h"
#include "instruments.h"
#include "mastering.h"
#include "recordings.h"
#include "voice.h"

namespace soundgen {

namespace {

// A soft, low thump whose pitch sinks: the throat closing on a mouthful.
Signal throatThump(double seconds)
{
    Signal out(samplesOf(seconds));
    SineOsc sine;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * kSampleTime;
        const double hz = 70.0 + 110.0 * detExp(-t / 0.025);
        out[i] = sine.next(hz) * smoothStep(t / 0.003) * detExp(-t / 0.035);
    }
    return out;
}

// Filtered noise with a fast decay: the wet click of the tongue and larynx.
Signal wetClick(std::uint32_t seed, double centreHz, double seconds, double decaySeconds)
{
    Signal out(samplesOf(seconds));
    Noise noise(seed);
    BandPass band;
    band.tune(centreHz, centreHz * 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * kSampleTime;
        out[i] = band.process(noise.white()) * smoothStep(t / 0.001) * detExp(-t / decaySeconds);
    }
    return out;
}

// The splash: band-limited noise broken into grains of random loudness, its
// band sinking from a hiss to a slosh.
Signal splash(std::size_t sampleCount, std::uint32_t seed)
{
    Signal out(sampleCount, 0.0);
    Noise noise(seed);
    BandPass band;
    OnePoleLowPass grain;
    grain.tune(90.0);
    double grainTarget = 1.0;
    const double length = sampleCount * kSampleTime;
    for (std::size_t i = 0; i < sampleCount; ++i) {
        const double t = i * kSampleTime;
        if (i % samplesOf(0.006) == 0) {
            grainTarget = 0.25 + 0.75 * noise.unit();
        }
        const double x = t / length;
        band.tune(mix(3200.0, 900.0, x), mix(3500.0, 1400.0, x));
        const double level = smoothStep(t / 0.004) * detExp(-t / 0.11);
        out[i] = 2.2 * band.process(noise.white()) * grain.process(grainTarget) * level;
    }
    return out;
}

// A coarse, retching "bwoh" under the splash.
Signal retch(double seconds, std::uint32_t seed)
{
    Signal out(samplesOf(seconds));
    FormantVoice voice(seed);
    VoiceControl control;
    control.softness = 0.2;
    control.vowel = blendVowels(kVowelU, kVowelA, 0.5);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * kSampleTime;
        control.pitchHz = 130.0 - 50.0 * (t / seconds);
        control.aspiration = 0.7;
        out[i] = voice.next(control) * smoothStep(t / 0.01) * detExp(-t / 0.06);
    }
    return out;
}

}  // namespace

Signal renderGulp(std::size_t sampleCount)
{
    Signal out(sampleCount, 0.0);
    addAt(out, wetClick(0x601, 1400.0, 0.03, 0.006), samplesOf(0.004), 0.5);
    addAt(out, throatThump(0.16), samplesOf(0.004), 1.0);
    // The swallow itself: a big low bubble and a smaller one after it.
    addAt(out, bubble(170.0, 430.0, 0.075, 0.035), samplesOf(0.055), 0.9);
    addAt(out, wetClick(0x602, 700.0, 0.02, 0.005), samplesOf(0.055), 0.25);
    addAt(out, bubble(260.0, 560.0, 0.05, 0.02), samplesOf(0.118), 0.35);
    finishOneShot(out, {-2.0, 0.002, 0.02});
    return out;
}

Signal renderSpew(std::size_t sampleCount)
{
    Signal out = splash(sampleCount, 0x5E3);
    addAt(out, retch(0.14, 0x5E4), 0, 0.6);
    // Droplets landing after the burst.
    Noise scatter(0x5E5);
    for (int i = 0; i < 14; ++i) {
        const double at = 0.05 + 0.24 * scatter.unit();
        const double hz = 700.0 + 1300.0 * scatter.unit();
        const double gain = 0.12 + 0.18 * scatter.unit() * (1.0 - at / 0.35);
        addAt(out, bubble(hz, hz * 1.35, 0.03, 0.008), samplesOf(at), gain);
    }
    finishOneShot(out, {-1.5, 0.002, 0.04});
    return out;
}

}  // namespace soundgen
