/*
 * Sample-by-sample filters, oscillators and envelope helpers whose coefficients come from detExp
 * and detCos, so results match across machines. tune only recomputes coefficients and keeps filter
 * memory, so a sound can retune a filter every sample.
 */
#include "dsp.h"

#include "det_math.h"

namespace soundgen {

void Resonator::tune(double hz, double bandwidthHz)
{
    // Pole radius r = e^(-π·bandwidth/fs); a_ = 1 − b − c makes the gain at 0 Hz one, since at DC
    // y = a·x + (b + c)·y gives y = x.
    const double r = detExp(-kPi * bandwidthHz * kSampleTime);
    c_ = -r * r;
    b_ = 2.0 * r * detCos(kTwoPi * hz * kSampleTime);
    a_ = 1.0 - b_ - c_;
}

double Resonator::process(double x)
{
    const double y = a_ * x + b_ * y1_ + c_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
}

void BandPass::tune(double hz, double bandwidthHz)
{
    const double r = detExp(-kPi * bandwidthHz * kSampleTime);
    c_ = -r * r;
    b_ = 2.0 * r * detCos(kTwoPi * hz * kSampleTime);
    // Same poles as Resonator; x − x2 puts zeros at 0 Hz and at half the sample rate, and (1 −
    // r²)/2 scales the centre peak.
    gain_ = (1.0 - r * r) / 2.0;
}

double BandPass::process(double x)
{
    const double y = gain_ * (x - x2_) + b_ * y1_ + c_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// Example: 900 Hz at 22050 Hz gives k = 1 − e^(−0.2565) ≈ 0.226; the default k_ = 1 passes input
// through until tuned.
void OnePoleLowPass::tune(double hz) { k_ = 1.0 - detExp(-kTwoPi * hz * kSampleTime); }

double OnePoleLowPass::process(double x)
{
    y_ += k_ * (x - y_);
    return y_;
}

void OnePoleHighPass::tune(double hz) { low_.tune(hz); }

double OnePoleHighPass::process(double x) { return x - low_.process(x); }

namespace {

// Residual that turns a naive step into a band-limited one (t is the phase,
// dt the phase increment per sample).
double polyBlep(double t, double dt)
{
    // Corrects only within one sample of an edge, on either side; dt is assumed below 0.5.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Subtracts once, so the phase advance per sample must stay below 1.
double wrapPhase(double phase) { return phase >= 1.0 ? phase - 1.0 : phase; }

}  // namespace

double PulseOsc::next(double hz)
{
    const double dt = hz * kSampleTime;
    double value = phase_ < duty_ ? 1.0 : -1.0;
    value += polyBlep(phase_, dt);
    // Shifts the phase so the falling edge at duty sits at 0, like the rising edge.
    double fall = phase_ - duty_;
    if (fall < 0.0) {
        fall += 1.0;
    }
    value -= polyBlep(fall, dt);
    // Remove the pulse's own DC so narrow duties stay centred.
    value -= 2.0 * duty_ - 1.0;
    phase_ = wrapPhase(phase_ + dt);
    return value;
}

double TriangleOsc::next(double hz)
{
    const double dt = hz * kSampleTime;
    // Over a half cycle of 1/(2·dt) samples, 4·dt per sample rises by 2, from −1 to 1.
    integral_ += 4.0 * dt * square_.next(hz);
    // Leak a little so that rounding never lets the triangle drift off centre.
    integral_ *= 0.9995;
    return integral_;
}

double SineOsc::next(double hz)
{
    const double value = detSin(kTwoPi * phase_);
    phase_ = wrapPhase(phase_ + hz * kSampleTime);
    return value;
}

double adsr(double t, double attack, double decay, double sustain, double gate, double release)
{
    if (t < 0.0) {
        return 0.0;
    }
    auto held = [&](double at) {
        if (at < attack) {
            return at / attack;
        }
        if (at < attack + decay) {
            return 1.0 - (1.0 - sustain) * (at - attack) / decay;
        }
        return sustain;
    };
    if (t < gate) {
        return held(t);
    }
    // Release starts from the level reached at gate. Example: attack 0.01, decay 0.1, sustain 0.5,
    // gate 0.05 gives 0.8, falling linearly to 0 over release.
    const double level = held(gate);
    const double after = t - gate;
    return after >= release ? 0.0 : level * (1.0 - after / release);
}

double smoothStep(double x)
{
    if (x <= 0.0) {
        return 0.0;
    }
    if (x >= 1.0) {
        return 1.0;
    }
    return x * x * (3.0 - 2.0 * x);
}

double curveAt(const std::vector<Breakpoint>& curve, double t)
{
    // The curve must be non-empty with increasing times. Example: {0.24, 0}, {0.30, 0}, {0.36, 1}
    // at t = 0.33 gives 0.5.
    if (t <= curve.front().time) {
        return curve.front().value;
    }
    for (std::size_t i = 1; i < curve.size(); ++i) {
        if (t < curve[i].time) {
            const Breakpoint& a = curve[i - 1];
            const Breakpoint& b = curve[i];
            return mix(a.value, b.value, (t - a.time) / (b.time - a.time));
        }
    }
    return curve.back().value;
}

void addAt(Signal& dst, const Signal& src, std::size_t offset, double gain)
{
    for (std::size_t i = 0; i < src.size() && offset + i < dst.size(); ++i) {
        dst[offset + i] += gain * src[i];
    }
}

}  // namespace soundgen
