#include "platform/qt/toolkit_scale.h"

#include <QtGui/private/qhighdpiscaling_p.h>
#include <QApplication>
#include <QBackingStore>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace pq {

namespace {

int g_scale = 1;
QtMessageHandler g_nextHandler = nullptr;

// What the user's environment asked the toolkit for, read once: the toolkit
// read the same when it started.
double userFactor()
{
    static const double factor = [] {
        bool ok = false;
        const double asked = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
        return ok && asked > 0 ? asked : 1.0;
    }();
    return factor;
}

// The toolkit warns when its factor changes while windows exist; the windows
// it means are made again, so the warning says nothing wrong.
void quietChangeWarning(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QHighDpiScaling"))) return;
    if (g_nextHandler)
        g_nextHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

}  // namespace

int toolkitScale() { return g_scale; }

void setToolkitScale(int factor)
{
    if (factor < 1 || factor == g_scale) return;
    g_scale = factor;
    g_nextHandler = qInstallMessageHandler(quietChangeWarning);
    QHighDpiScaling::setGlobalFactor(userFactor() * factor);
    qInstallMessageHandler(g_nextHandler);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() || !widget->windowHandle()) continue;
        // A store of another size is sized again, in the new factor's device
        // pixels, before the next paint.
        if (QBackingStore* store = widget->backingStore()) store->resize(QSize(1, 1));
        widget->windowHandle()->destroy();
    }
}

double unscaledPixelRatio(const QWidget& widget)
{
    const QScreen* screen = widget.screen();
    const double ratio = screen ? screen->devicePixelRatio() : widget.devicePixelRatioF();
    return ratio / g_scale;
}

}  // namespace pq
