/*
 * Reads a whole file into memory, parses it as RIFF WAVE, and copies the format block and sample
 * bytes out to the caller.
 */
#include <cstdio>
#include <memory>

#include "sound/sound_local.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The whole file, or nothing when it cannot be read.
bool readWholeFile(const char* name, std::vector<uint8_t>* out)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name, "rb"));
    if (!file) return false;
    // Reads in 16 KiB pieces until fread returns 0. ferror then tells a read error apart from a
    // normal end of file.
    uint8_t chunk[16384];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        out->insert(out->end(), chunk, chunk + n);
    return !std::ferror(file.get());
}

}  // namespace

int klSoundReadWaveFile(const char* name, uint32_t* dataSize, std::vector<uint8_t>* format,
                        std::vector<uint8_t>* data)
{
    *dataSize = 0;
    format->clear();
    data->clear();
    std::vector<uint8_t> image;
    klWaveImage wave;
    // A null name, an unreadable file or a malformed image returns 1 with the outputs already
    // cleared.
    if (!name || !readWholeFile(name, &image) || !klParseRiffWave(image, &wave)) return 1;
    *format = std::move(wave.format);
    // The bytes are copied because wave.data views image, which is destroyed when the function
    // returns.
    data->assign(wave.data.begin(), wave.data.end());
    *dataSize = static_cast<uint32_t>(data->size());
    return 0;
}
