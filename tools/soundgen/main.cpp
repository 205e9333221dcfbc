// soundgen: writes the game's seven recordings (and, on request, review
// pictures of them). The output is the same, byte for byte, on every run.
//
//   soundgen OUT_DIR [--review REVIEW_DIR]
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "recordings.h"
#include "review.h"
#include "wave_file.h"

namespace {

using namespace soundgen;

// Reads the encoded bytes back after the header, so the printed figures and pictures show the
// samples as actually quantised; 8-bit bytes are unsigned around 128 (0 gives -1.0), 16-bit pairs
// are signed little-endian.
Signal decodeSamples(const std::vector<std::uint8_t>& file, int bitsPerSample)
{
    Signal out;
    for (std::size_t i = kWaveHeaderBytes; i < file.size(); i += bitsPerSample / 8) {
        if (bitsPerSample == 8) {
            out.push_back((file[i] - 128.0) / 128.0);
        } else {
            const auto v = static_cast<std::int16_t>(file[i] | (file[i + 1] << 8));
            out.push_back(v / 32768.0);
        }
    }
    return out;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // If the file cannot be opened, the write does nothing and the stream test below reports
    // false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

void printFigures(const Recording& r, const Signal& samples)
{
    const SignalFigures f = measure(samples);
    std::printf(
        "%-11s %7zu bytes %5.3f s  peak %6.2f dBFS  rms %6.2f dBFS  dc %+.4f  "
        "edges %+.4f/%+.4f  seam %.4f  max step %.4f\n",
        r.fileName, r.fileBytes, samples.size() / static_cast<double>(kSampleRate), f.peakDb,
        f.rmsDb, f.dcOffset, f.edgeStart, f.edgeEnd, f.seamJump, f.largestStep);
}

}  // namespace

int main(int argc, char** argv)
{
    // Accepts exactly OUT_DIR, or OUT_DIR followed by --review and a directory; anything else
    // exits with status 2.
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--review")) {
        std::fprintf(stderr, "usage: %s OUT_DIR [--review REVIEW_DIR]\n", argv[0]);
        return 2;
    }
    const std::string outDir = argv[1];
    const std::string reviewDir = argc == 4 ? argv[3] : "";
    // The picture toolkit is made only when a review directory is given, and once for the whole
    // run.
    std::unique_ptr<ReviewPictures> pictures;
    if (!reviewDir.empty()) {
        pictures = std::make_unique<ReviewPictures>();
    }
    int failures = 0;
    for (const Recording& r : recordings()) {
        const std::vector<std::uint8_t> bytes = buildRecording(r);
        if (!writeFile(outDir + "/" + r.fileName, bytes)) {
            std::fprintf(stderr, "soundgen: cannot write %s/%s\n", outDir.c_str(), r.fileName);
            ++failures;
            // A failed write skips only this recording; the others are still produced.
            continue;
        }
        const Signal samples = decodeSamples(bytes, r.bitsPerSample);
        printFigures(r, samples);
        if (pictures) {
            std::string stem = r.fileName;
            // Drops the four-character ".wav", so "bgm.wav" becomes "sounds-bgm.png".
            stem.resize(stem.size() - 4);
            const std::string picture = reviewDir + "/sounds-" + stem + ".png";
            if (!pictures->write(samples, r.fileName, picture)) {
                std::fprintf(stderr, "soundgen: cannot write %s\n", picture.c_str());
                ++failures;
            }
        }
    }
    // Any write failure, of a recording or a picture, gives status 1.
    return failures == 0 ? 0 : 1;
}
