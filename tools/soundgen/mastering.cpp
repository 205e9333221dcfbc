/*
 * Finishes signals in place. finishOneShot removes DC with a 25 Hz high-pass, fades both edges,
 * then normalises, so the level is set last and neither the filter nor the fades change the final
 * peak. addWrapped mixes a sound into a circular buffer.
 */
#include "mastering.h"

#include "det_math.h"

namespace soundgen {

namespace {

void removeDc(Signal& signal)
{
    OnePoleHighPass dcBlock;
    dcBlock.tune(25.0);
    for (double& x : signal) {
        x = dcBlock.process(x);
    }
}

double raisedCosine(double x) { return 0.5 - 0.5 * detCos(kPi * x); }

void fadeEdges(Signal& signal, double fadeInSeconds, double fadeOutSeconds)
{
    const std::size_t size = signal.size();
    const std::size_t in = samplesOf(fadeInSeconds);
    const std::size_t out = samplesOf(fadeOutSeconds);
    for (std::size_t i = 0; i < in && i < size; ++i) {
        // raisedCosine(0) is 0, so the first sample and the last become exactly zero; a zero fade
        // length skips its loop.
        signal[i] *= raisedCosine(static_cast<double>(i) / in);
    }
    for (std::size_t i = 0; i < out && i < size; ++i) {
        signal[size - 1 - i] *= raisedCosine(static_cast<double>(i) / out);
    }
}

}  // namespace

void normalisePeak(Signal& signal, double peakDb)
{
    double peak = 0.0;
    for (double x : signal) {
        peak = x > peak ? x : (-x > peak ? -x : peak);
    }
    // A silent signal is left as it is rather than divided by a zero peak.
    if (peak <= 0.0) {
        return;
    }
    const double gain = dbGain(peakDb) / peak;
    for (double& x : signal) {
        x *= gain;
    }
}

void finishOneShot(Signal& signal, const OneShotFinish& finish)
{
    removeDc(signal);
    fadeEdges(signal, finish.fadeInSeconds, finish.fadeOutSeconds);
    normalisePeak(signal, finish.peakDb);
}

void addWrapped(Signal& loop, const Signal& src, std::size_t offset, double gain)
{
    const std::size_t size = loop.size();
    for (std::size_t i = 0; i < src.size(); ++i) {
        // Indices wrap by modulo, so a source longer than the loop wraps around more than once.
        loop[(offset + i) % size] += gain * src[i];
    }
}

}  // namespace soundgen
