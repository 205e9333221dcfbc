// ポロッタ for the desktop: one window in which the game runs.
//
// Environment: PQ_DISPLAY_BITS (as --display-bits), PQ_TRACE (trace lines on
// stderr), PQ_SNAPSHOT=path (the last presented picture is written there as
// a PNG when the program ends; for end-to-end tests).
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "shell/desktop_session.h"
#include "shell/quit_on_signal.h"
#include "platform/audio_device.h"
#include "platform/display.h"
#include "platform/image_loader.h"
#include "platform/openal/openal_audio.h"

int main(int argc, char** argv)
{
    std::string error;
    if (!pq::parseDisplayBitsOption(argc, argv, error)) {
        std::fprintf(stderr, "porotta: %s\n", error.c_str());
        return 2;
    }
    QApplication app(argc, argv);
    pq::setAudioDeviceFactory(pq::openOpenAlAudioDevice);
    pq::setImageLoader(pq::desktopImageLoader());
    if (!pqQuitEventLoopOnSignals())
        std::fprintf(stderr, "porotta: stop signals will leave the unpacked assets behind\n");

    CMgDesktopSession session{std::unique_ptr<CMgGame>(klCreateGame())};
    if (!session.show()) {
        std::fprintf(stderr, "porotta: out of memory\n");
        return 1;
    }
    const int code = QApplication::exec();
    session.close();  // a stop signal ends the loop with the window still up
    if (const char* snapshot = std::getenv("PQ_SNAPSHOT"); snapshot && *snapshot)
        if (!session.writeSnapshot(snapshot))
            std::fprintf(stderr, "porotta: can't write the snapshot %s\n", snapshot);
    return code;
}
