// The program's composition root: every back end the desktop program puts
// behind the platform's services is made and installed here, and nowhere
// else (the layers below only ask the services). Make one in main() before
// the application object and keep it until after the application is gone:
// the frame, and with it the game module, ends while they are still there.
//
//   service      back end
//   audioOutput  OpenAlAudioOutput (silent when no device opens), its mixer
//                waking once per 2048 frames
//   imageLoader  QtImageLoader
//   workArea     ScreenWorkArea (the primary screen, once the application exists)
//   urlOpener    QtUrlOpener, or UrlLogOpener when PQ_URL_LOG names a file
//
// The clock stays the system's and the display faults none.
#pragma once
#include <memory>

#include "platform/openal/openal_audio.h"
#include "platform/qt/image_loader_qt.h"
#include "platform/qt/work_area_qt.h"
#include "platform/url_opener.h"

class DesktopBackEnds {
public:
    // Makes and installs them all.
    DesktopBackEnds();
    // Puts every service's default back.
    ~DesktopBackEnds();
    DesktopBackEnds(const DesktopBackEnds&) = delete;
    DesktopBackEnds& operator=(const DesktopBackEnds&) = delete;

private:
    pq::OpenAlAudioOutput audio_;
    pq::QtImageLoader images_;
    pq::ScreenWorkArea workArea_;
    std::unique_ptr<pq::UrlOpener> urlOpener_;
};
