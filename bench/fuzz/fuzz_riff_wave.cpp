// libFuzzer target: any bytes as a wave file image. What the readers accept
// must lie inside the image, and a format block they hand out must be long
// enough for the device's view of it.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "sound/sound_local.h"

namespace {

bool inside(std::span<const uint8_t> part, std::span<const uint8_t> whole)
{
    return part.data() >= whole.data() && part.size() <= whole.size() &&
           part.data() - whole.data() <= static_cast<std::ptrdiff_t>(whole.size() - part.size());
}

void check(bool accepted, const klWaveImage& wave, std::span<const uint8_t> image)
{
    if (!accepted) return;
    if ((!wave.data.empty() && !inside(wave.data, image)) || wave.format.size() < 18) std::abort();
    const pq::AudioFormat format = klWaveFormatOf(wave.format);
    if (wave.format.size() != 18u + (wave.format[16] | wave.format[17] << 8) ||
        format.formatTag != (wave.format[0] | wave.format[1] << 8))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> image(data, size);
    klWaveImage riff;
    check(klParseRiffWave(image, &riff), riff, image);
    klWaveImage canonical;
    check(klParseCanonicalWave(image, &canonical), canonical, image);
    return 0;
}
