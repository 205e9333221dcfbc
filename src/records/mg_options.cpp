/*
 * Keeps the player's options as text values in the profile's options section, one key per field.
 * Loading parses each value strictly and falls back to the struct's default for anything missing
 * or malformed, while saving writes all five in a fixed order. Two helpers turn options into a
 * playback level and step the volume.
 */
#include "records/mg_options.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr char kSound[] = "sound";
constexpr char kVolume[] = "volume";
constexpr char kScale[] = "scale";
constexpr char kFullScreen[] = "fullScreen";
constexpr char kOpening[] = "opening";

std::optional<bool> parseBool(const std::optional<std::string>& text)
{
    // A missing key arrives as nullopt, which equals neither text, so it also yields nullopt.
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

// Plain decimal digits within [low, high]; nothing else is a number of ours.
std::optional<int> parseInt(const std::optional<std::string>& text, int low, int high)
{
    // Refusing more than three characters keeps value at most 999, so the loop cannot overflow.
    if (!text || text->empty() || text->size() > 3) return std::nullopt;
    int value = 0;
    for (char c : *text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

const char* boolText(bool value) { return value ? "true" : "false"; }

}  // namespace

MgOptions MgLoadOptions(pq::ProfileStore& store)
{
    const auto read = [&](const char* name) {
        return store.readProfileString(kMgOptionsSection, name);
    };
    const MgOptions defaults;
    MgOptions options;
    options.sound = parseBool(read(kSound)).value_or(defaults.sound);
    // A volume between two steps is taken to the nearest one.
    const std::optional<int> volume = parseInt(read(kVolume), 0, 100);
    // Rounds half up to a step: 44 gives 40, 45 and 47 give 50.
    options.volume =
        volume ? (*volume + kMgVolumeStep / 2) / kMgVolumeStep * kMgVolumeStep : defaults.volume;
    options.scale = parseInt(read(kScale), 1, kMgMaxScale).value_or(defaults.scale);
    options.fullScreen = parseBool(read(kFullScreen)).value_or(defaults.fullScreen);
    options.opening = parseBool(read(kOpening)).value_or(defaults.opening);
    return options;
}

bool MgSaveOptions(pq::ProfileStore& store, const MgOptions& options)
{
    const auto write = [&](const char* name, const std::string& value) {
        return store.writeProfileString(kMgOptionsSection, name, value);
    };
    // The first failure ends the save, so the store's error still says why.
    return write(kSound, boolText(options.sound)) &&
           write(kVolume, std::to_string(options.volume)) &&
           write(kScale, std::to_string(options.scale)) &&
           write(kFullScreen, boolText(options.fullScreen)) &&
           write(kOpening, boolText(options.opening));
}

float MgOutputLevel(const MgOptions& options)
{
    // The clamp covers volumes set outside 0 to 100; volume 50 with sound on gives 0.5.
    return options.sound ? float(std::clamp(options.volume, 0, 100)) / 100.0f : 0.0f;
}

int MgVolumeStepped(int volume, int steps)
{
    // From 95, one step up gives 105, clamped to 100.
    return std::clamp(volume + steps * kMgVolumeStep, 0, 100);
}
