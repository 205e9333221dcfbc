/*
 * Computes the review figures in one pass over the samples, reporting levels in dBFS.
 */
#include "review.h"

#include <cmath>

namespace soundgen {

SignalFigures measure(const Signal& samples)
{
    SignalFigures f{};
    double peak = 0.0, sumSquares = 0.0, sum = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double x = samples[i];
        peak = std::max(peak, std::fabs(x));
        sumSquares += x * x;
        sum += x;
        if (i > 0) {
            f.largestStep = std::max(f.largestStep, std::fabs(x - samples[i - 1]));
        }
    }
    const double n = static_cast<double>(samples.size());
    // The 1e-9 floor makes pure silence read -180 dB instead of minus infinity.
    f.peakDb = 20.0 * std::log10(std::max(peak, 1e-9));
    f.rmsDb = 20.0 * std::log10(std::max(std::sqrt(sumSquares / n), 1e-9));
    f.dcOffset = sum / n;
    f.edgeStart = samples.front();
    f.edgeEnd = samples.back();
    f.seamJump = std::fabs(samples.front() - samples.back());
    return f;
}

}  // namespace soundgen
