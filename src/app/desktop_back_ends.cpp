#include "app/desktop_back_ends.h"

#include <cstdlib>

#include "app/url_log_opener.h"
#include "platform/audio_device.h"
#include "platform/image_loader.h"
#include "platform/qt/url_opener_qt.h"
#include "platform/work_area.h"

namespace {

std::unique_ptr<pq::UrlOpener> makeUrlOpener()
{
    if (const char* path = std::getenv("PQ_URL_LOG"); path && *path)
        return std::make_unique<UrlLogOpener>(path);
    return std::make_unique<pq::QtUrlOpener>();
}

}  // namespace

DesktopBackEnds::DesktopBackEnds() : urlOpener_(makeUrlOpener())
{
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
