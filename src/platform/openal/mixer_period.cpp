#include "platform/openal/mixer_period.h"

#include <AL/alc.h>
#include <AL/alext.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/temp_files.h"
#include "platform/trace.h"

namespace pq {

namespace {

constexpr const char* kConfigVariable = "ALSOFT_CONF";

// The library reads its configuration once, on the first device it opens:
// a loopback device is the cheapest to open and touches no sound server.
void makeLibraryReadItsConfiguration()
{
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) return;
    if (ALCdevice* device = open(nullptr)) alcCloseDevice(device);
}

}  // namespace

bool requestMixerPeriod(int frames)
{
    if (const char* own = std::getenv(kConfigVariable); own && *own) return false;
    const int fd = ::memfd_create("porotta-alsoft.conf", MFD_CLOEXEC);
    if (fd < 0) return false;
    const std::string text = "[general]\nperiod_size=" + std::to_string(frames) + "\n";
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const bool written = writeAll(fd, reinterpret_cast<const uint8_t*>(text.data()), text.size()) &&
                         ::setenv(kConfigVariable, path.c_str(), 1) == 0;
    if (written) {
        makeLibraryReadItsConfiguration();
        ::unsetenv(kConfigVariable);  // a child's descriptor of that number is another file
    }
    ::close(fd);
    trace("openal: mixer period of %d frames %s\n", frames, written ? "asked" : "not set");
    return written;
}

}  // namespace pq
