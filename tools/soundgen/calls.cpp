// The character's own noises, made with the formant voice: the deflating "pu"
// of the failure picture and the satisfied "puha" over an empty bottle.
#include "det_math.h"
#include "mastering.h"
#include "recordings.h"
#include "voice.h"

namespace soundgen {

namespace {

// The lips parting: a short, bright puff of air.
void addLipBurst(Signal& out, double at, std::uint32_t seed, double gain)
{
    Noise noise(seed);
    OnePoleHighPass air;
    air.tune(900.0);
    const std::size_t start = samplesOf(at);
    const std::size_t length = samplesOf(0.012);
    for (std::size_t i = 0; i < length && start + i < out.size(); ++i) {
        const double t = i * kSampleTime;
        out[start + i] +=
            gain * air.process(noise.white()) * smoothStep(t / 0.0008) * detExp(-t / 0.004);
    }
}

}  // namespace

Signal renderDeflate(std::size_t sampleCount)
{
    Signal out(sampleCount, 0.0);
    FormantVoice voice(0x9E1);
    VoiceControl control;
    // A little open towards "po": a closed "u" loses the buzz of the lips.
    control.vowel = blendVowels(kVowelU, kVowelA, 0.25);
    control.softness = 0.1;
    const double length = sampleCount * kSampleTime;
    const double onset = 0.014;
    for (std::size_t i = samplesOf(onset); i < sampleCount; ++i) {
        const double t = i * kSampleTime - onset;
        const double x = t / (length - onset);
        // The pitch sinks like air running out of a balloon, and the lips
        // start to flutter as the pressure drops.
        control.pitchHz = 340.0 * detExp2(-1.6 * x);
        control.aspiration = 0.12 + 0.5 * x * x;
        const double flutter = 1.0 - 0.45 * x * (0.5 + 0.5 * detSin(kTwoPi * 28.0 * t));
        const double level = smoothStep(t / 0.012) * (1.0 - 0.6 * x);
        out[i] = voice.next(control) * level * flutter;
    }
    // The burst is set against the voice's own level.
    normalisePeak(out, 0.0);
    addLipBurst(out, 0.004, 0x9E2, 0.6);
    finishOneShot(out, {-2.0, 0.002, 0.05});
    return out;
}

Signal renderRelief(std::size_t sampleCount)
{
    Signal out(sampleCount, 0.0);
    FormantVoice voice(0x7A1);
    VoiceControl control;
    const double length = sampleCount * kSampleTime;

    // "pu": clipped short, lips closing on it.
    const std::vector<Breakpoint> puLevel{{0.025, 0.0}, {0.04, 1.8}, {0.12, 1.6}, {0.16, 0.0}};
    // "ha": breath first, then a falling, breathy voice that ends as air.
    const std::vector<Breakpoint> haVoicing{
        {0.24, 0.0}, {0.30, 0.0}, {0.36, 1.0}, {0.65, 0.8}, {0.95, 0.0}};
    const std::vector<Breakpoint> haBreath{
        {0.22, 0.0}, {0.25, 1.0}, {0.32, 0.6}, {0.7, 0.45}, {length, 0.0}};
    const std::vector<Breakpoint> haPitch{
        {0.26, 250.0}, {0.34, 290.0}, {0.6, 215.0}, {0.95, 150.0}};

    for (std::size_t i = 0; i < sampleCount; ++i) {
        const double t = i * kSampleTime;
        if (t < 0.2) {
            control.vowel = kVowelU;
            control.softness = 0.3;
            control.pitchHz = 265.0 - 60.0 * t;
            control.voicing = curveAt(puLevel, t);
            control.aspiration = 0.1 * control.voicing;
        } else {
            control.vowel = kVowelA;
            control.softness = 0.65;
            control.pitchHz = curveAt(haPitch, t);
            control.voicing = curveAt(haVoicing, t);
            control.aspiration = 1.3 * curveAt(haBreath, t);
        }
        out[i] = voice.next(control);
    }
    normalisePeak(out, 0.0);
    addLipBurst(out, 0.02, 0x7A2, 0.5);
    finishOneShot(out, {-2.0, 0.002, 0.12});
    return out;
}

}  // namespace soundgen
