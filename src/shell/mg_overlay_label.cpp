/*
 * Shows a white-on-black text box over the game view, and a single-shot timer hides it. Each
 * showNote restarts the timer, so a new note replaces the old one for a full kShowMs.
 */
#include "shell/mg_overlay_label.h"

#include "controls/ui_font.h"

namespace {

constexpr int kTopMargin = 12;

}  // namespace

CMgOverlayLabel::CMgOverlayLabel(QWidget* frame, QWidget* view) : QLabel(frame), view_(view)
{
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(mgUiFont(12, true));
    setAlignment(Qt::AlignCenter);
    setMargin(6);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0, 0, 0));
    colours.setColor(QPalette::WindowText, QColor(255, 255, 255));
    setPalette(colours);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    hideTimer_.setSingleShot(true);
    hideTimer_.setInterval(kShowMs);
    connect(&hideTimer_, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void CMgOverlayLabel::showNote(const QString& text)
{
    setText(text);
    adjustSize();
    const QRect area = view_->geometry();
    // Centred across the view, e.g. a 640-wide view and a 120-wide label sit 260 pixels in.
    move(area.left() + (area.width() - width()) / 2, area.top() + kTopMargin);
    show();
    raise();
    hideTimer_.start();
}
