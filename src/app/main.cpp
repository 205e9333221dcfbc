// ポロッタ for the desktop.
//
// Environment: PQ_DISPLAY_BITS (as --display-bits), PQ_TRACE (trace lines on
// stderr), PQ_SNAPSHOT=path (the last presented picture is written there as
// a PNG when the program ends; for end-to-end tests), PQ_URL_LOG=path (pages
// the program would open in the browser are listed there instead).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/audio_device.h"
#include "platform/display.h"
#include "platform/openal/openal_audio.h"
#include "platform/qt/image_loader_qt.h"
#include "shell/mg_app.h"
#include "shell/quit_on_signal.h"

int main(int argc, char** argv)
{
    std::string error;
    if (!pq::parseDisplayBitsOption(argc, argv, error)) {
        std::fprintf(stderr, "porotta: %s\n", error.c_str());
        return 2;
    }
    // The services outlive the application, whose frame ends the game module.
    pq::OpenAlAudioOutput openAl;
    pq::setAudioOutput(&openAl);
    pq::QtImageLoader toolkitImages;
    pq::setImageLoader(&toolkitImages);
    CMgApp app(argc, argv);
    if (!pqQuitEventLoopOnSignals())
        std::fprintf(stderr, "porotta: stop signals will leave the unpacked assets behind\n");

    switch (app.initInstance()) {
    case CMgApp::Start::Run: break;
    case CMgApp::Start::AlreadyRunning: return 0;
    case CMgApp::Start::Failed: return 1;
    }
    const int code = app.run();
    if (const char* snapshot = std::getenv("PQ_SNAPSHOT"); snapshot && *snapshot)
        if (!app.frame()->view()->picture().save(QString::fromLocal8Bit(snapshot), "PNG"))
            std::fprintf(stderr, "porotta: can't write the snapshot %s\n", snapshot);
    return code;
}
