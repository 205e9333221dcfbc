#include "shell/mg_app.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "shell/mg_options_control.h"
#include "shell/quit_on_signal.h"

namespace {

CMgApp* g_running = nullptr;  // the application whose loop runs, for endOfProcess

// The toolkit ends the process with exit() when the display connection
// breaks (the X server died, the session ended): the frame is never
// destroyed then, so the record is kept from here.
void endOfProcess()
{
    if (g_running && g_running->frame()) g_running->frame()->endWithoutWindow();
}

QtMessageHandler toolkitHandler = nullptr;

// The toolkit ends a start it cannot make (no display server to reach, no
// usable platform plugin) with an abort and a core dump; after its own lines
// the program says so and ends with 1, as every failed start does.
void endFailedToolkitStart(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (toolkitHandler)
        toolkitHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    if (type != QtFatalMsg) return;
    std::fputs("porotta: no window can be opened: the toolkit could not start on this display\n",
               stderr);
    std::_Exit(1);
}

// A screen scaled by 1.5 shows the game pixel-exact at 1; one scaled by 2 or
// more scales the whole window by a whole number, so no game pixel is ever
// smeared over a fractional number of screen pixels. Must run before the
// application object exists, as must the watch on the toolkit's own start.
int& prepareToolkit(int& argc)
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Floor);
    toolkitHandler = qInstallMessageHandler(endFailedToolkitStart);
    return argc;
}

// A second start from a terminal would otherwise end without a word.
void tellAlreadyRunning(const std::string& title, bool broughtForward)
{
    std::FILE* out = ::isatty(STDOUT_FILENO) ? stdout : ::isatty(STDERR_FILENO) ? stderr : nullptr;
    if (!out) return;
    std::fprintf(out, "%s is already running; %s\n", title.c_str(),
                 broughtForward ? "brought it to the front"
                                : "it did not answer the request to come to the front");
}

}  // namespace

CMgApp::CMgApp(int& argc, char** argv) : QApplication(prepareToolkit(argc), argv)
{
    qInstallMessageHandler(toolkitHandler);
    setDesktopFileName(QStringLiteral("porotta"));
    // The game view has a native window (mg_view.cpp); its neighbours need none.
    setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
}

CMgApp::~CMgApp()
{
    if (g_running == this) g_running = nullptr;
    pump_.reset();
    frame_.reset();
    guard_.reset();
}

CMgApp::Start CMgApp::initInstance()
{
    frame_ = std::make_unique<CMgFrame>(std::unique_ptr<CMgGame>(klCreateGame()));
    if (!frame_->hasGame()) {
        std::fprintf(stderr, "porotta: out of memory\n");
        return Start::kFailed;
    }
    guard_ = std::make_unique<CMgInstanceGuard>();
    const std::string name = frame_->description().productCode;
    if (!guard_->enter(name, [this](const std::string& token) { bringForward(token); })) {
        if (!guard_->failed()) {
            tellAlreadyRunning(frame_->description().title, guard_->broughtForward());
            return Start::kAlreadyRunning;
        }
        std::fprintf(stderr,
                     "porotta: no private runtime folder for the single-instance lock "
                     "(XDG_RUNTIME_DIR, the temporary folder, or the state folder that "
                     "keeps a fallback's name)\n");
        return Start::kFailed;
    }
    if (!guard_->unreachable().empty())
        std::fprintf(stderr, "porotta: a later start will not find this copy: %s\n",
                     guard_->unreachable().c_str());
    if (skipOpening_) frame_->options().skipOpening();
    return frame_->showFrame() ? Start::kRun : Start::kFailed;
}

// A later start asked this copy to come forward: a minimised frame is
// restored, any other raised and activated, with the desktop's token for it.
void CMgApp::bringForward(const std::string& token)
{
    if (!frame_ || frame_->isHidden()) return;
    if (!token.empty()) qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
    if (frame_->isMinimized()) {
        frame_->showNormal();
        return;
    }
    frame_->raise();
    frame_->activateWindow();
}

int CMgApp::run()
{
    pump_ = std::make_unique<CMgPump>(*frame_);
    g_running = this;
    std::atexit(endOfProcess);
    connect(frame_.get(), &CMgFrame::frameDestroyed, this, &QCoreApplication::quit);
    pump_->wake();
    const int code = mgStopSignalArrived() ? 0 : exec();
    frame_->setInteractive(false);
    frame_->destroy();  // a stop signal ends the loop with the frame still up
    return frame_->startUpFailed() ? 1 : code;
}
