/*
 * Loads one recording into the sound table. It takes the first free slot, gets the sample bytes
 * from a readable RIFF WAVE file or else from a program resource, and hands them to the audio
 * device to create a buffer. Every failure after the device check is reported through klError
 * under the routine name below.
 */
#include <cstring>
#include <optional>

#include "diagnostics/diagnostics.h"
#include "platform/resources.h"
#include "sound/sound_local.h"

namespace {

constexpr const char* kRoutine = "klSoundLoadObject";
constexpr std::string_view kWaveResourceType = "WAVE";

int firstFreeEntry()
{
    // Scans from index 0, so the lowest free slot is reused first; -1 means all 100 slots are
    // taken.
    for (int i = 0; i < klSoundTableSize; ++i)
        if (!klSoundModule.table[static_cast<size_t>(i)].inUse) return i;
    return -1;
}

// The program's resource of that name, "WAVE" before raw data.
std::optional<pq::ResourceBytes> findWaveResource(const char* name)
{
    // A "WAVE" resource wins over a raw resource of the same name; raw data is only tried when no
    // "WAVE" one exists.
    if (auto wave = pq::findResource(kWaveResourceType, name)) return wave;
    return pq::findResource(pq::kResourceTypeRaw, name);
}

}  // namespace

int klSoundLoadObject(const char* name)
{
    if (!klSoundModule.device) return 0;
    const int index = firstFreeEntry();
    if (index < 0) return klError(kRoutine, "Object over flow");

    // A file that is not a readable RIFF WAVE is looked up as a resource.
    uint32_t size = 0;
    std::vector<uint8_t> fileData;
    klWaveImage wave;
    // Neither a missing file nor a malformed one is an error yet; both fall through to the
    // resource lookup.
    if (klSoundReadWaveFile(name, &size, &wave.format, &fileData) == 0) {
        // wave.data only views fileData, which lives until the function returns, so the view stays
        // valid while createBuffer reads it.
        wave.data = fileData;
    } else {
        // A null name skips the resource lookup and is reported as not found.
        const auto resource = name ? findWaveResource(name) : std::nullopt;
        if (!resource || !klParseCanonicalWave(*resource, &wave))
            return klError(kRoutine, "not found wave resource");
    }

    klSound& entry = klSoundModule.table[static_cast<size_t>(index)];
    // The format block is turned into the device's format, and the name is passed along with the
    // sample bytes.
    entry.buffer = klSoundModule.device->createBuffer(klWaveFormatOf(wave.format), wave.data.data(),
                                                      wave.data.size(), name);
    if (!entry.buffer) return klError(kRoutine, "can't create sound buffer");
    entry.inUse = true;

    if (std::strlen(name) > static_cast<size_t>(klSoundNameMax))
        return klError(kRoutine, "filename or resource name buffer over flow");
    entry.name = name;
    return index;
}
