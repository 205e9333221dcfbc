/*
 * Chooses the display depth and opens the headless display. The depth comes from a setDisplayBits
 * override (which is also how --display-bits takes effect), then from PQ_DISPLAY_BITS, then
 * defaults to 32. displayFormat reads it anew on every call, so a change reaches surfaces made
 * afterwards. Display::open checks the set-up steps in order against displayFaults, keeps the
 * device once the Device step passes, and makes the back surface only when no step failed; present
 * refuses while primary_ is false.
 */
#include "platform/display.h"

#include <cstdlib>
#include <cstring>

#include "platform/game_window.h"
#include "platform/system_palette.h"

namespace pq {

namespace {

constexpr int kDefaultBits = 32;
constexpr const char* kOption = "--display-bits";

// Depth chosen by the command line or a test; 0 = none. Lives for the process.
int gOverrideBits = 0;

bool validBits(int bits)
{
    return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

// The depth named by text, or 0 when it names none of the five.
int parseBits(const char* text)
{
    if (!text || !*text) return 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // strtol must consume the whole text, so "16x" gives 0; "12" parses but is not a valid depth,
    // so it also gives 0.
    if (*end != '\0' || !validBits(static_cast<int>(v))) return 0;
    return static_cast<int>(v);
}

int configuredBits()
{
    if (gOverrideBits) return gOverrideBits;
    if (const int env = parseBits(std::getenv("PQ_DISPLAY_BITS"))) return env;
    return kDefaultBits;
}

void removeArgs(int& argc, char** argv, int at, int count)
{
    // Shifts argv left by count; the bound i + count <= argc also copies argv[argc], the
    // terminating null. E.g. argc 4, at 1, count 2: argv[1] = argv[3], argv[2] = argv[4].
    for (int i = at; i + count <= argc; ++i) argv[i] = argv[i + count];
    argc -= count;
}

// The steps before the back surface, in order, with the fault that fails each.
struct StepFault {
    DisplayStep step;
    // A pointer to member lets firstFailingStep test each step's flag in table order with a single
    // loop.
    bool DisplayFaults::*fault;
};
constexpr StepFault kSetUpSteps[] = {
    {DisplayStep::Device, &DisplayFaults::open},
    {DisplayStep::Cooperate, &DisplayFaults::cooperate},
    {DisplayStep::Primary, &DisplayFaults::primary},
    {DisplayStep::Clipper, &DisplayFaults::clipper},
    {DisplayStep::ClipWindow, &DisplayFaults::clipWindow},
    {DisplayStep::AttachClipper, &DisplayFaults::attachClipper},
};

DisplayStep firstFailingStep(const DisplayFaults& faults)
{
    for (const StepFault& s : kSetUpSteps)
        if (faults.*s.fault) return s.step;
    return DisplayStep::None;
}

}  // namespace

PixelFormat displayFormat()
{
    switch (configuredBits()) {
    case 8: return PixelFormat::indexed8();
    case 15: return PixelFormat::rgb555();
    case 16: return PixelFormat::rgb565();
    case 24: return PixelFormat::rgb24();
    default: return PixelFormat::rgb32();
    }
}

int displayBitsPerPixel() { return displayFormat().bits; }

bool setDisplayBits(int bits)
{
    if (bits != 0 && !validBits(bits)) return false;
    gOverrideBits = bits;
    return true;
}

bool parseDisplayBitsOption(int& argc, char** argv, std::string& error)
{
    const size_t optionLength = std::strlen(kOption);
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // A prefix match; the next checks separate the "=" form, the separate-value form and other
        // options that only start the same way.
        if (std::strncmp(arg, kOption, optionLength) != 0) continue;
        const char* value = nullptr;
        int used = 1;
        if (arg[optionLength] == '=') {
            value = arg + optionLength + 1;
        } else if (arg[optionLength] == '\0') {
            // When the option is the last argument, value stays null, parseBits returns 0 and the
            // error is reported.
            value = i + 1 < argc ? argv[i + 1] : nullptr;
            used = 2;
        } else {
            continue;  // another option that merely starts the same way
        }
        const int bits = parseBits(value);
        if (!bits) {
            error = std::string(kOption) + " needs one of 8, 15, 16, 24, 32";
            return false;
        }
        setDisplayBits(bits);
        // Only the first matching option is applied and removed; any later ones stay in argv.
        removeArgs(argc, argv, i, used);
        return true;
    }
    return true;
}

DisplayOpening Display::open(int width, int height)
{
    DisplayOpening opening;
    opening.failed = firstFailingStep(displayFaults());
    if (opening.failed == DisplayStep::Device) return opening;
    opening.device.reset(new Display());
    // The visible surface stays made when a later step fails.
    opening.device->primary_ =
        opening.failed == DisplayStep::None || opening.failed > DisplayStep::Primary;
    if (opening.failed != DisplayStep::None) return opening;
    opening.back = opening.device->createSurface(width, height);
    if (!opening.back) opening.failed = DisplayStep::BackSurface;
    return opening;
}

std::unique_ptr<Surface> Display::createSurface(int width, int height)
{
    // Faults are read on each call, so a test can make surface creation fail after the display has
    // opened.
    if (displayFaults().surface) return nullptr;
    return Surface::create(width, height, displayFormat());
}

bool Display::present(GameWindow* window, Surface& back)
{
    // takeDamage is reached only when every earlier check passes, because of short-circuit
    // evaluation.
    if (!primary_ || !window || displayFaults().present || back.lost()) return false;
    return window->present(back, systemPalette(), back.takeDamage());
}

}  // namespace pq
