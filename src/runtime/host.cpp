#include "runtime/runtime.h"

CMgHost* klHost = nullptr;

namespace {

void quitThroughHost()
{
    if (klHost) klHost->forceQuit(nullptr);
}

}  // namespace

// klHost can only point at a constructed host, so the hook is in place
// whenever there is a host to ask.
CMgHost::CMgHost() { klErrorHook.quitProgram = quitThroughHost; }

int CMgHost::forceQuit(const char* message)
{
    if (!mainWindow_) return 0;
    if (message) {
        mainWindow_->hide();
        mainWindow_->messageBox(message, "強制終了", pq::BoxIcon::Error);
    }
    return mainWindow_->destroy() ? 1 : 0;
}
