#include "runtime/runtime.h"

CMgHost* klHost = nullptr;

int CMgHost::forceQuit(const char* message)
{
    if (!mainWindow_)
        return 0;
    if (message) {
        mainWindow_->hide();
        mainWindow_->messageBox(message, "強制終了", pq::BoxIcon::Error);
    }
    return mainWindow_->destroy() ? 1 : 0;
}
