// Building blocks shared by every recording: filters, oscillators, envelopes.
// All of them are plain value types advanced one sample at a time so that a
// voice can change its parameters while it sounds.
#pragma once

#include <cstddef>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 22050;
inline constexpr double kSampleTime = 1.0 / kSampleRate;

using Signal = std::vector<double>;

inline std::size_t samplesOf(double seconds)
{
    return static_cast<std::size_t>(seconds * kSampleRate + 0.5);
}

// Two-pole resonator with unity gain at 0 Hz: the formant filter of a
// cascade voice synthesiser and a handy band-pass for noise.
class Resonator {
public:
    void tune(double hz, double bandwidthHz);
    double process(double x);

private:
    double a_ = 1.0, b_ = 0.0, c_ = 0.0;
    double y1_ = 0.0, y2_ = 0.0;
};

// Band-pass with unity gain at its centre, for shaping noise.
class BandPass {
public:
    void tune(double hz, double bandwidthHz);
    double process(double x);

private:
    double b_ = 0.0, c_ = 0.0, gain_ = 0.0;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

class OnePoleLowPass {
public:
    void tune(double hz);
    double process(double x);

private:
    double k_ = 1.0, y_ = 0.0;
};

class OnePoleHighPass {
public:
    void tune(double hz);
    double process(double x);

private:
    OnePoleLowPass low_;
};

// Band-limited pulse (PolyBLEP) so that high notes do not alias at 22 kHz.
class PulseOsc {
public:
    explicit PulseOsc(double duty = 0.5, double phase = 0.0) : duty_(duty), phase_(phase) {}
    void setDuty(double duty) { duty_ = duty; }
    double next(double hz);

private:
    double duty_;
    double phase_;
};

// Triangle from the integral of a band-limited square.
class TriangleOsc {
public:
    double next(double hz);

private:
    PulseOsc square_{0.5, 0.0};
    double integral_ = -1.0;  // the square starts high, so the ramp starts at its bottom
};

class SineOsc {
public:
    explicit SineOsc(double phase = 0.0) : phase_(phase) {}
    double next(double hz);

private:
    double phase_;
};

// Attack-decay-sustain-release level at time t for a note held `gate` seconds.
double adsr(double t, double attack, double decay, double sustain, double gate, double release);
// 0 → 1 with zero slope at both ends.
double smoothStep(double x);
// Linear interpolation between a and b.
inline double mix(double a, double b, double x) { return a + (b - a) * x; }
// Linear interpolation of a breakpoint curve {time, value} at t, constant outside.
struct Breakpoint {
    double time;
    double value;
};
double curveAt(const std::vector<Breakpoint>& curve, double t);

// Adds src into dst starting at `offset`; what runs past the end is dropped.
void addAt(Signal& dst, const Signal& src, std::size_t offset, double gain);

}  // namespace soundgen
