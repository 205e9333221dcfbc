// The drinking music: two bars of bouncy chip pop in C major (C, Am, F, G),
// lead with echo, octave-hopping bass, off-beat chord stabs and a light kit.
// The loop is rendered circularly: every note is placed modulo the loop
// length, so tails that ring past the end sound at the start and the loop
// point is as smooth as any other instant.
#include <cstdint>

#include "instruments.h"
#include "mastering.h"
#include "recordings.h"

namespace soundgen {

namespace {

constexpr int kStepsPerLoop = 32;  // sixteenth notes: two bars of 4/4

struct Note {
    int step;
    int steps;
    int midi;
};

// Ends on D so that the loop resolves onto the C it starts with.
constexpr Note kMelody[] = {
    {0, 3, 84},  {3, 1, 79},  {4, 2, 76},  {6, 2, 79},  {8, 2, 81},  {10, 2, 84},
    {12, 3, 88}, {15, 1, 86}, {16, 2, 84}, {18, 2, 81}, {20, 2, 77}, {22, 1, 81},
    {23, 1, 84}, {24, 3, 86}, {27, 1, 84}, {28, 2, 83}, {30, 2, 86},
};

// Eighth notes hopping between root and octave; the last one walks up to C.
constexpr int kBass[16] = {48, 60, 48, 60, 45, 57, 45, 57, 41, 53, 41, 53, 43, 55, 43, 47};

// One chord per half bar, voiced around middle C.
constexpr int kChords[4][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {59, 62, 67}};

constexpr int kKickSteps[] = {0, 8, 16, 22, 24};
constexpr int kSnareSteps[] = {4, 12, 20, 28};

class LoopWriter {
public:
    explicit LoopWriter(std::size_t sampleCount) : loop_(sampleCount, 0.0) {}

    double stepSeconds() const
    {
        return static_cast<double>(loop_.size()) / kStepsPerLoop * kSampleTime;
    }

    // Steps may be fractional (echoes, flams); positions are rounded to samples.
    void place(const Signal& sound, double step, double gain)
    {
        const double at = step * static_cast<double>(loop_.size()) / kStepsPerLoop;
        addWrapped(loop_, sound, static_cast<std::size_t>(at + 0.5) % loop_.size(), gain);
    }

    Signal take() { return std::move(loop_); }

private:
    Signal loop_;
};

void writeMelody(LoopWriter& out)
{
    const ChipPatch lead{.duty = 0.3,
                         .envelope = {0.004, 0.08, 0.65, 0.05},
                         .vibratoSemitones = 0.18,
                         .vibratoHz = 6.2,
                         .vibratoDelay = 0.14,
                         .lowPassHz = 5000.0};
    ChipPatch echo = lead;
    echo.duty = 0.5;
    echo.lowPassHz = 2200.0;
    for (const Note& n : kMelody) {
        const double gate = n.steps * out.stepSeconds() * 0.82;
        out.place(chipNote(n.midi, gate, lead), n.step, 0.30);
        // A dotted-eighth echo fills the gaps of the staccato line.
        const Signal echoed = chipNote(n.midi, gate, echo);
        out.place(echoed, n.step + 3, 0.10);
        out.place(echoed, n.step + 6, 0.04);
    }
}

void writeBass(LoopWriter& out)
{
    const Envelope pluck{0.003, 0.09, 0.55, 0.03};
    const ChipPatch bass{.duty = 0.5, .envelope = pluck, .lowPassHz = 900.0};
    const ChipPatch body{.wave = ChipPatch::Wave::Triangle, .envelope = pluck};
    const double gate = 2 * out.stepSeconds() * 0.7;
    for (int i = 0; i < 16; ++i) {
        out.place(chipNote(kBass[i], gate, bass), 2 * i, 0.22);
        out.place(chipNote(kBass[i], gate, body), 2 * i, 0.30);
    }
}

void writeChords(LoopWriter& out)
{
    const ChipPatch stab{.duty = 0.25, .envelope = {0.003, 0.07, 0.25, 0.05}, .lowPassHz = 3000.0};
    const double gate = out.stepSeconds() * 0.9;
    for (int beat = 0; beat < 8; ++beat) {
        const int* chord = kChords[beat / 2];
        for (int v = 0; v < 3; ++v) {
            out.place(chipNote(chord[v], gate, stab), beat * 4 + 2, 0.075);
        }
    }
}

void writeDrums(LoopWriter& out)
{
    const Signal kick = kickDrum();
    for (int step : kKickSteps) {
        out.place(kick, step, 0.55);
    }
    for (int step : kSnareSteps) {
        out.place(snareDrum(0x5A1E + static_cast<std::uint32_t>(step)), step, 0.22);
    }
    // A soft flam into the loop point keeps the two bars rolling.
    out.place(snareDrum(0x0F1A), 31, 0.08);
    out.place(snareDrum(0x0F1B), 31.5, 0.11);
    for (int step = 0; step < kStepsPerLoop; step += 2) {
        const bool open = step == 14 || step == 30;
        const bool offBeat = step % 4 == 2;
        out.place(hiHat(0xA7 + static_cast<std::uint32_t>(step), open), step,
                  offBeat ? 0.10 : 0.05);
    }
}

}  // namespace

Signal renderMusicLoop(std::size_t sampleCount)
{
    LoopWriter out(sampleCount);
    writeMelody(out);
    writeBass(out);
    writeChords(out);
    writeDrums(out);
    Signal loop = out.take();
    normalisePeak(loop, -3.0);
    return loop;
}

}  // namespace soundgen
