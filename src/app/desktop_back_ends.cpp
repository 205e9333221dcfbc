#include "app/desktop_back_ends.h"

#include <cstdlib>

#include "app/url_log_opener.h"
#include "platform/audio_device.h"
#include "platform/image_loader.h"
#include "platform/openal/mixer_period.h"
#include "platform/qt/url_opener_qt.h"
#include "platform/work_area.h"

namespace {

// A period twice the library's default halves how often its mixer thread
// wakes, the largest share of what a round costs the machine; the price is a
// sound starting up to one period (46 ms at the game's 22050 Hz) later.
constexpr int kMixerPeriodFrames = 2048;

std::unique_ptr<pq::UrlOpener> makeUrlOpener()
{
    if (const char* path = std::getenv("PQ_URL_LOG"); path && *path)
        return std::make_unique<UrlLogOpener>(path);
    return std::make_unique<pq::QtUrlOpener>();
}

}  // namespace

DesktopBackEnds::DesktopBackEnds() : urlOpener_(makeUrlOpener())
{
    // Still the only thread: the setting goes through the environment.
    pq::requestMixerPeriod(kMixerPeriodFrames);
    pq::setAudioOutput(&audio_);
    pq::setImageLoader(&images_);
    pq::setWorkArea(&workArea_);
    pq::setUrlOpener(urlOpener_.get());
}

DesktopBackEnds::~DesktopBackEnds()
{
    pq::setUrlOpener(nullptr);
    pq::setWorkArea(nullptr);
    pq::setImageLoader(nullptr);
    pq::setAudioOutput(nullptr);
}
