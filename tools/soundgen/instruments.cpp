/*
 * Renders single notes and drum hits, each into a fresh Signal sized to hold the whole sound,
 * computing sample i at time t = i * kSampleTime. chipNote and fmNote size their output as gate
 * plus release so the tail always fits, and evaluate the shared Envelope at each sample. The drums
 * and the bubble have fixed or given lengths and shape their own levels, each fading its final
 * stretch to silence. Noise-based drums take a seed, so the same seed always renders the same hit.
 */
#include "instruments.h"

#include "det_math.h"

namespace soundgen {

namespace {

double envelopeAt(const Envelope& e, double t, double gate)
{
    return adsr(t, e.attack, e.decay, e.sustain, gate, e.release);
}

double vibratoFactor(const ChipPatch& patch, double t)
{
    // No vibrato until the delay has passed, so short notes stay at a steady pitch.
    if (patch.vibratoSemitones <= 0.0 || t < patch.vibratoDelay) {
        return 1.0;
    }
    // The smoothStep argument grows from 0 at the delay to 1 a tenth of a second later, easing the
    // depth in rather than switching it on.
    const double depth = patch.vibratoSemitones * smoothStep((t - patch.vibratoDelay) / 0.1);
    // The deviation in semitones is divided by 12 to form an octave exponent; with 0.25 semitones
    // the pitch swings by a factor of about 1.0145 either way.
    return detExp2(depth * detSin(kTwoPi * patch.vibratoHz * (t - patch.vibratoDelay)) / 12.0);
}

}  // namespace

Signal chipNote(double midiNote, double gateSeconds, const ChipPatch& patch)
{
    // The extra sample keeps the last release sample inside the buffer.
    Signal out(samplesOf(gateSeconds + patch.envelope.release) + 1);
    const double hz = noteHz(midiNote);
    PulseOsc pulse(patch.duty);
    TriangleOsc triangle;
    OnePoleLowPass tone;
    // The filter is tuned in every case but is only applied when lowPassHz is positive.
    tone.tune(patch.lowPassHz > 0.0 ? patch.lowPassHz : 20000.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * kSampleTime;
        const double f = hz * vibratoFactor(patch, t);
        double x = patch.wave == ChipPatch::Wave::Pulse ? pulse.next(f) : triangle.next(f);
        if (patch.lowPassHz > 0.0) {
            x = tone.process(x);
        }
        // The envelope is multiplied after filtering, so the filter never smears its attack.
        out[i] = x * envelopeAt(patch.envelope, t, gateSeconds);
    }
    return out;
}

Signal fmNote(double midiNote, double gateSeconds, const FmPatch& patch)
{
    Signal out(samplesOf(gateSeconds + patch.envelope.release) + 1);
    const double hz = noteHz(midiNote);
    double carrierPhase = 0.0;
    double modulatorPhase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * kSampleTime;
        // The index moves exponentially from indexStart to indexEnd; with 2.0, 0.5 and 0.08 s, at
        // t = 0.08 it is 0.5 + 1.5 * 0.368, about 1.05.
        const double index =
            patch.indexEnd + (patch.indexStart - patch.indexEnd) * detExp(-t / patch.indexTime);
        const double modulator = index * detSin(kTwoPi * modulatorPhase);
        out[i] =
            detSin(kTwoPi * carrierPhase + modulator) * envelopeAt(patch.envelope, t, gateSeconds);
        // Phases are kept in cycles, in [0, 1), and scaled by 2π only inside detSin.
        carrierPhase += hz * kSampleTime;
        modulatorPhase += hz * patch.ratio * kSampleTime;
        // Subtracting 1 at most once per sample assumes each increment stays below one cycle, i.e.
        // the frequency stays below the sample rate.
        carrierPhase -= carrierPhase >= 1.0 ? 1.0 : 0.0;
        modulatorPhase -= modulatorPhase >= 1.0 ? 1.0 : 0.0;
    }
    return out;
}

Signal kickDrum()
{
    Signal out(samplesOf(0.22));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * kSampleTime;
        // The pitch falls from 168 Hz toward 48 Hz; at 30 ms it is about 92 Hz.
        const double hz = 48.0 + 120.0 * detExp(-t / 0.03);
        const double body = detSin(kTwoPi * phase) * detExp(-t / 0.09);
        const double attack = smoothStep(t / 0.0015);
        // The last factor fades the final 40 ms, so the hit ends at silence.
        out[i] = attack * body * smoothStep((0.22 - t) / 0.04);
        phase += hz * kSampleTime;
        phase -= phase >= 1.0 ? 1.0 : 0.0;
    }
    return out;
}

Signal snareDrum(std::uint32_t seed)
{
    Signal out(samplesOf(0.2));
    Noise noise(seed);
    BandPass rattle;
    rattle.tune(3200.0, 4000.0);
    SineOsc tone;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * kSampleTime;
        const double attack = smoothStep(t / 0.001);
        const double snares = 1.6 * rattle.process(noise.white()) * detExp(-t / 0.055);
        const double drumHead =
            0.6 * tone.next(185.0 + 40.0 * detExp(-t / 0.01)) * detExp(-t / 0.035);
        out[i] = attack * (snares + drumHead) * smoothStep((0.2 - t) / 0.03);
    }
    return out;
}

Signal hiHat(std::uint32_t seed, bool open)
{
    // Open hats ring for 0.22 s with a 70 ms decay, closed ones for 60 ms with a 14 ms decay.
    const double length = open ? 0.22 : 0.06;
    const double decay = open ? 0.07 : 0.014;
    Signal out(samplesOf(length));
    Noise noise(seed);
    OnePoleHighPass air;
    air.tune(6500.0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * kSampleTime;
        const double attack = smoothStep(t / 0.0008);
        out[i] = attack * air.process(noise.white()) * detExp(-t / decay) *
                 smoothStep((length - t) / 0.02);
    }
    return out;
}

Signal bubble(double startHz, double endHz, double seconds, double decaySeconds)
{
    Signal out(samplesOf(seconds));
    SineOsc sine;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = i * kSampleTime;
        const double x = t / seconds;
        // The pitch rises fastest at the start, as a bubble's does when it forms.
        const double hz = startHz + (endHz - startHz) * (1.0 - (1.0 - x) * (1.0 - x));
        const double level =
            smoothStep(t / 0.002) * detExp(-t / decaySeconds) * smoothStep((seconds - t) / 0.01);
        out[i] = sine.next(hz) * level;
    }
    return out;
}

}  // namespace soundgen
