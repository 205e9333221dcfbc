// Review pictures and figures for the recordings, for people who cannot (or
// should not have to) listen to every regenerated file.
#pragma once

#include <memory>
#include <string>

#include "dsp.h"

namespace soundgen {

struct SignalFigures {
    double peakDb;
    double rmsDb;
    double dcOffset;
    double edgeStart;    // first sample
    double edgeEnd;      // last sample
    double seamJump;     // |first - last|: what a loop point adds
    double largestStep;  // largest sample-to-sample jump anywhere
};

SignalFigures measure(const Signal& samples);

// Writes a waveform above a spectrogram as a PNG. Holds whatever the image
// library needs while pictures are drawn, so make one for a whole run.
class ReviewPictures {
public:
    ReviewPictures();
    ~ReviewPictures();
    ReviewPictures(const ReviewPictures&) = delete;
    ReviewPictures& operator=(const ReviewPictures&) = delete;

    // False when the picture could not be written (or this build has no
    // image support).
    bool write(const Signal& samples, const std::string& title, const std::string& path);

private:
    struct Toolkit;
    std::unique_ptr<Toolkit> toolkit_;
};

}  // namespace soundgen
