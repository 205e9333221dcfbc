// Water effects: the gulp of each swallow and the spew of a failed round.
#include "det_math.h"
#include "instruments.h"
#include "mastering.h"
#include "recordings.h"
#include "voice.h"

namespace soundgen {

namespace {

// A short thump whose pitch sinks: the throat closing on a mouthful. Kept
// above the music's bass and light, so it gives the swallow weight on good
// speakers without being all there is of it.
Signal throatThump(double seconds)
{
    Signal out(samplesOf(seconds));
    SineOsc sine;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * kSampleTime;
        const double hz = 150.0 + 130.0 * detExp(-t / 0.02);
        out[i] = sine.next(hz) * smoothStep(t / 0.003) * detExp(-t / 0.025);
    }
    return out;
}

// The "glug": a mouthful passing the throat rings a resonance that rises as
// the cavity closes. Band noise through a sweeping resonator plus its tone.
Signal glug(std::uint32_t seed, double fromHz, double toHz, double seconds)
{
    Signal out(samplesOf(seconds));
    Noise noise(seed);
    Resonator cavity;
    SineOsc tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * kSampleTime;
        const double x = t / seconds;
        const double hz = fromHz + (toHz - fromHz) * (1.0 - (1.0 - x) * (1.0 - x));
        cavity.tune(hz, hz * 0.12);
        const double level = smoothStep(t / 0.003) * detExp(-t / (seconds * 0.35)) *
                             smoothStep((seconds - t) / 0.008);
        out[i] = (0.35 * cavity.process(noise.white()) + 0.65 * tone.next(hz)) * level;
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
        // gushing at full strength, then ebbing over the last third
        const double level =
            smoothStep(t / 0.004) * (x < 0.6 ? 1.0 : detExp(-(x - 0.6) * length / 0.12));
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
        out[i] = voice.next(control) * smoothStep(t / 0.01) * detExp(-t / (seconds * 0.45));
    }
    return out;
}

// Tames the peaks of a dense sound so it can be loud without clipping: a
// smooth curve that stays close to a straight line for small values.
double softLimit(double x) { return x / (1.0 + (x < 0 ? -x : x)); }

}  // namespace

// "Go-kkun": the wet click of the tongue, the glug of the mouthful going
// down with the larynx's click on top, and a smaller glug after it. Most of
// the energy sits at 1 to 4 kHz, where laptop speakers still play and the
// music's bass does not cover it.
Signal renderGulp(std::size_t sampleCount)
{
    Signal out(sampleCount, 0.0);
    addAt(out, wetClick(0x601, 2400.0, 0.03, 0.007), samplesOf(0.004), 0.8);
    addAt(out, throatThump(0.1), samplesOf(0.006), 0.3);
    addAt(out, glug(0x603, 700.0, 1500.0, 0.07), samplesOf(0.05), 0.9);
    addAt(out, wetClick(0x602, 3000.0, 0.02, 0.004), samplesOf(0.058), 0.7);
    addAt(out, glug(0x604, 1000.0, 2000.0, 0.05), samplesOf(0.12), 0.45);
    // Nothing under the music's bass line: it would only blur the click.
    OnePoleHighPass rumbleCut;
    rumbleCut.tune(180.0);
    for (double& x : out) {
        x = rumbleCut.process(x);
    }
    finishOneShot(out, {-2.0, 0.002, 0.02});
    return out;
}

// "Bwoaargh-splash": a retching voice under a fountain of soda that keeps
// gushing for the whole recording, droplets landing as it ebbs. Pressed hard
// (soft-limited) so the failure's climax is the loudest effect of the game.
Signal renderSpew(std::size_t sampleCount)
{
    Signal out = splash(sampleCount, 0x5E3);
    addAt(out, retch(0.26, 0x5E4), 0, 0.9);
    Noise scatter(0x5E5);
    for (int i = 0; i < 16; ++i) {
        const double at = 0.06 + 0.24 * scatter.unit();
        const double hz = 700.0 + 1300.0 * scatter.unit();
        const double gain = 0.2 + 0.2 * scatter.unit();
        addAt(out, bubble(hz, hz * 1.35, 0.03, 0.008), samplesOf(at), gain);
    }
    normalisePeak(out, 0.0);
    for (double& x : out) {
        x = softLimit(2.5 * x);
    }
    finishOneShot(out, {-1.5, 0.002, 0.03});
    return out;
}

}  // namespace soundgen
