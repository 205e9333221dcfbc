// The last steps every recording goes through before it is written: DC
// removal, click-free edges and a fixed peak level.
#pragma once

#include "dsp.h"

namespace soundgen {

struct OneShotFinish {
    double peakDb;          // level of the loudest sample, e.g. -2 dBFS
    double fadeInSeconds;   // raised-cosine fade at the start
    double fadeOutSeconds;  // raised-cosine fade at the end
};

// A sound played once: DC removed, both edges faded to exact silence, peak set.
void finishOneShot(Signal& signal, const OneShotFinish& finish);

// Scales the whole signal so that its largest magnitude is `peakDb` dBFS.
void normalisePeak(Signal& signal, double peakDb);

// Adds src into a loop of dst.size() samples starting at `offset`, wrapping
// around its end, so that tails ringing past the loop point sound at its start.
void addWrapped(Signal& loop, const Signal& src, std::size_t offset, double gain);

}  // namespace soundgen
