// ポロッタ for the desktop.
//
// Environment: PQ_DISPLAY_BITS (as --display-bits), PQ_TRACE (trace lines on
// stderr), PQ_SNAPSHOT=path (the last presented picture is written there as
// a PNG when the program ends; for end-to-end tests), PQ_URL_LOG=path (pages
// the program would open in the browser are listed there instead).
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "app/desktop_back_ends.h"
#include "platform/display.h"
#include "platform/staged_file.h"
#include "replay/replay_store.h"
#include "runtime/runtime.h"
#include "shell/mg_app.h"
#include "shell/quit_on_signal.h"

namespace {

constexpr const char* kUsage =
    "usage: porotta [--display-bits 8|15|16|24|32] [--no-opening] [--replay FILE] [--help]\n"
    "               [--version]\n"
    "\n"
    "Plays the game in a window: click into the picture (or press F5) to start, hold and\n"
    "release the left button (or Space) to drink; F6 pauses, F7 resets, Esc quits. M\n"
    "switches the sound, Ctrl+1-3 scale the window, F11 is full screen; a right click on\n"
    "the button bar shows every option.\n"
    "\n"
    "  --display-bits N  draw as on a desktop of N bits per pixel (15: 16 bits with\n"
    "                    5-5-5 masks; 8: through the palette)\n"
    "  --no-opening      start at the title at once, without the opening\n"
    "  --replay FILE     watch the round kept in FILE, then play (any click or key ends it)\n"
    "  --help            print this and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Environment: PQ_DISPLAY_BITS (as --display-bits), PQ_TRACE (trace lines on stderr),\n"
    "PQ_SNAPSHOT=FILE (the last picture is written there as a PNG when the program ends),\n"
    "PQ_URL_LOG=FILE (pages the program would open in the browser are listed there instead),\n"
    "TMPDIR (where the assets are unpacked), XDG_CONFIG_HOME (where the record is kept),\n"
    "XDG_DATA_HOME (the replays of the high-score table: porotta/replays there).\n";

bool hasArgument(int argc, char** argv, const char* wanted)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], wanted) == 0) return true;
    return false;
}

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Without a display the toolkit aborts with a core dump; a named platform
// (offscreen, a Wayland or X display) is left to the toolkit.
bool displayAvailable(int argc, char** argv)
{
    return isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") ||
           hasArgument(argc, argv, "-platform");
}

// Takes "--replay FILE" out of the arguments and reads the file. False with
// `error` when the option has no file or the file is not a replay.
bool takeReplayOption(int& argc, char** argv, std::optional<Replay>& replay, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--replay") != 0) continue;
        if (i + 1 >= argc) {
            error = "--replay needs a replay file";
            return false;
        }
        replay.emplace();
        if (!CReplayStore::load(argv[i + 1], *replay, error)) return false;
        for (int j = i + 2; j <= argc; ++j) argv[j - 2] = argv[j];
        argc -= 2;
        return true;
    }
    return true;
}

int printVersion()
{
    GameDescription description;
    if (const std::unique_ptr<CMgGame> game{klCreateGame()}) game->describe(description);
    std::printf("%s %s\n", description.title.c_str(), description.version.c_str());
    return 0;
}

// The picture is encoded in memory and written whole or not at all: a
// failed write (a full disk, a file size limit) leaves no cut PNG, and the
// image library's own error path, which loses memory, is never taken.
void writeSnapshot(const QImage& picture, const char* path)
{
    QByteArray png;
    QBuffer buffer(&png);
    std::string error = "the picture could not be encoded";
    if (buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"))
        error = pq::replaceFileWhole(path, std::string_view(png.constData(), size_t(png.size())));
    if (!error.empty())
        std::fprintf(stderr, "porotta: can't write the snapshot: %s\n", error.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    if (hasArgument(argc, argv, "--help") || hasArgument(argc, argv, "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (hasArgument(argc, argv, "--version")) return printVersion();
    std::string error;
    if (!pq::parseDisplayBitsOption(argc, argv, error)) {
        std::fprintf(stderr, "porotta: %s\n", error.c_str());
        return 2;
    }
    std::optional<Replay> replay;
    if (!takeReplayOption(argc, argv, replay, error)) {
        std::fprintf(stderr, "porotta: %s\n", error.c_str());
        return 2;
    }
    if (!displayAvailable(argc, argv)) {
        std::fprintf(stderr,
                     "porotta: no display to open the window on (neither DISPLAY nor "
                     "WAYLAND_DISPLAY is set)\n");
        return 1;
    }
    // A write beyond a file size limit fails with EFBIG like any failed write
    // (the record's save then keeps the old file and says so) instead of
    // killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // The back ends outlive the application, whose frame ends the game module.
    const DesktopBackEnds backEnds;
    CMgApp app(argc, argv);
    if (!mgQuitEventLoopOnSignals())
        std::fprintf(stderr, "porotta: stop signals will leave the unpacked assets behind\n");

    if (hasArgument(argc, argv, "--no-opening")) app.skipOpening();
    switch (app.initInstance()) {
    case CMgApp::Start::kRun:
        if (replay) app.frame()->watchOnStart(std::move(*replay));
        break;
    case CMgApp::Start::kAlreadyRunning: return 0;
    case CMgApp::Start::kFailed: return 1;
    }
    const int code = app.run();
    if (const char* snapshot = std::getenv("PQ_SNAPSHOT"); snapshot && *snapshot)
        writeSnapshot(app.frame()->view()->picture(), snapshot);
    return app.frame()->recordSaveFailed() && code == 0 ? 1 : code;
}
