// The two start signals. "Ready" climbs an arpeggio and hangs on an open
// fifth, a question; "go" answers with a bright C major stab in the music's
// key, since the music starts on the same step.
#include "det_math.h"
#include "instruments.h"
#include "mastering.h"
#include "recordings.h"

namespace soundgen {

namespace {

struct JingleNote {
    double start;  // seconds
    double gate;   // seconds held
    int midi;
    double gain;
};

// A chip pulse doubled by an FM tone: the pulse gives the game's 8-bit colour,
// the FM tone a rounder, bell-like attack.
void playLayered(Signal& out, const JingleNote& n, const ChipPatch& chip, const FmPatch& fm)
{
    const std::size_t at = samplesOf(n.start);
    addAt(out, chipNote(n.midi, n.gate, chip), at, 0.45 * n.gain);
    addAt(out, fmNote(n.midi, n.gate, fm), at, 0.55 * n.gain);
}

// A short echo, as if the call were made in a hall.
void addEcho(Signal& signal, double delaySeconds, double gain)
{
    const std::size_t delay = samplesOf(delaySeconds);
    for (std::size_t i = signal.size(); i-- > delay;) {
        signal[i] += gain * signal[i - delay];
    }
}

}  // namespace

Signal renderReady(std::size_t sampleCount)
{
    const ChipPatch chip{.duty = 0.25,
                         .envelope = {0.003, 0.08, 0.6, 0.04},
                         .vibratoSemitones = 0.25,
                         .vibratoHz = 6.5,
                         .vibratoDelay = 0.12,
                         .lowPassHz = 3500.0};
    const FmPatch bell{.ratio = 2.0,
                       .indexStart = 1.6,
                       .indexEnd = 0.3,
                       .indexTime = 0.06,
                       .envelope = {0.003, 0.15, 0.45, 0.06}};

    const JingleNote notes[] = {
        {0.010, 0.075, 79, 0.8}, {0.100, 0.075, 84, 0.85}, {0.190, 0.075, 88, 0.9},
        {0.280, 0.330, 91, 1.0}, {0.280, 0.330, 86, 0.55}, {0.280, 0.330, 67, 0.5},
    };
    Signal out(sampleCount, 0.0);
    for (const JingleNote& n : notes) {
        playLayered(out, n, chip, bell);
    }
    addEcho(out, 0.12, 0.25);
    finishOneShot(out, {-1.5, 0.002, 0.08});
    return out;
}

Signal renderGo(std::size_t sampleCount)
{
    const ChipPatch chip{.duty = 0.5,
                         .envelope = {0.002, 0.12, 0.5, 0.12},
                         .vibratoSemitones = 0.2,
                         .vibratoHz = 7.0,
                         .vibratoDelay = 0.15,
                         .lowPassHz = 4000.0};
    const FmPatch brass{.ratio = 1.0,
                        .indexStart = 2.8,
                        .indexEnd = 0.7,
                        .indexTime = 0.1,
                        .envelope = {0.004, 0.2, 0.5, 0.12}};

    // The chord lands on the music's first downbeat, a sparkle an octave up
    // follows it.
    const JingleNote notes[] = {
        {0.000, 0.440, 84, 1.0}, {0.000, 0.440, 88, 0.8},  {0.000, 0.440, 91, 0.8},
        {0.000, 0.440, 60, 0.6}, {0.090, 0.300, 96, 0.35},
    };
    Signal out(sampleCount, 0.0);
    for (const JingleNote& n : notes) {
        playLayered(out, n, chip, brass);
    }
    // A kick under the chord gives the start its punch.
    addAt(out, kickDrum(), 0, 0.9);
    addEcho(out, 0.1, 0.2);
    finishOneShot(out, {-1.5, 0.002, 0.1});
    return out;
}

}  // namespace soundgen
