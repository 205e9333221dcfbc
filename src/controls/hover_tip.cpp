/*
 * Keeps one process-wide tip popup and its pending show in a static state. ShowHoverTip makes the
 * popup on demand, owned by the control's window. It sets and measures the text, bumps timerId,
 * and starts a timer tagged with that id. When the timer fires, onTipTimer places and shows the
 * popup only if its id is still the latest and no HideHoverTip came in between. HideHoverTip hides
 * the popup and sets hidden, which voids whatever is pending until the next show.
 */
#include "controls/hover_tip.h"

#include <QCursor>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QTimer>

#include "controls/flex_button.h"
#include "controls/ui_font.h"

namespace {

// Process lifetime. The popup dies with its owner window; the next show
// request then makes a new one.
struct HoverTipState {
    QPointer<CHoverTip> window;
    MgHoverTipStrings strings = nullptr;
    MgHoverTipTimer startTimer;
    QSize size;
    int timerId = 0;  // raised by every show request
    bool hidden = false;
};

HoverTipState& tipState()
{
    static HoverTipState state;
    return state;
}

void startToolkitTimer(int delayMs, QObject* context, std::function<void()> fire)
{
    QTimer::singleShot(delayMs, context, std::move(fire));
}

void onTipTimer(int id)
{
    HoverTipState& tip = tipState();
    // Example: two shows give ids 1 and 2; when timer 1 fires it finds timerId 2 and does nothing.
    if (id != tip.timerId || tip.hidden || !tip.window) return;  // overtaken
    const QPoint pointer = QCursor::pos();
    const MgPointerImage arrow = mgArrowPointerImage();
    tip.window->setGeometry(
        QRect(QPoint(pointer.x(), pointer.y() + arrow.height - arrow.hotSpotY), tip.size));
    tip.window->show();
    tip.window->raise();
}

}  // namespace

CHoverTip::CHoverTip(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Mouse events pass through the popup to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setFont(mgUiFont(9));
}

void CHoverTip::SetText(const QString& text)
{
    text_ = text;
    update();
}

void CHoverTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::WindowText));
    // The one-pixel border is drawn inside the rect; the text area sits inside that border.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.setFont(font());
    painter.drawText(rect().adjusted(1, 1, -1, -1), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

int ShowHoverTip(QWidget* control, int textId, int delayMs)
{
    HoverTipState& tip = tipState();
    // The QPointer turns null when the owner window is destroyed, so the next request makes a new
    // popup.
    if (!tip.window) tip.window = new CHoverTip(control ? control->window() : nullptr);
    if (!tip.window) return 0;

    if (textId == -1) {
        const auto* button = qobject_cast<const CFlexButton*>(control);
        // With -1, a control that is not a CFlexButton gets id 0.
        textId = button ? button->GetControlId() : 0;
    }
    tip.window->SetText(tip.strings ? tip.strings(textId) : QString());
    const QSize text =
        QFontMetrics(tip.window->font()).size(Qt::TextSingleLine, tip.window->GetText());
    // 6 by 4 pixels larger than the text, leaving room for the border.
    tip.size = text + QSize(6, 4);

    const int id = ++tip.timerId;
    tip.hidden = false;
    const MgHoverTipTimer& start = tip.startTimer ? tip.startTimer : startToolkitTimer;
    // The tip window is the context, so a popup destroyed before the delay cancels the fire; the
    // lambda carries its own id for the staleness check.
    start(delayMs, tip.window, [id] { onTipTimer(id); });
    return 1;
}

void HideHoverTip()
{
    HoverTipState& tip = tipState();
    if (!tip.window) return;
    tip.window->hide();
    // Only the flag voids a pending show; the next ShowHoverTip clears it.
    tip.hidden = true;
}

CHoverTip* mgHoverTipWindow() { return tipState().window; }

void mgSetHoverTipStrings(MgHoverTipStrings lookup) { tipState().strings = lookup; }

void mgSetHoverTipTimer(MgHoverTipTimer start) { tipState().startTimer = std::move(start); }

MgPointerImage mgArrowPointerImage()
{
    // Shape cursors on X11 and Wayland keep their image to themselves.
    const QCursor arrow(Qt::ArrowCursor);
    const QPixmap image = arrow.pixmap();
    // A null image gives the defaults 20 and 0.
    if (image.isNull()) return {};
    const qreal ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    // Dividing by the ratio gives logical pixels: a 64-pixel image at ratio 2 gives 32.
    return {static_cast<int>(image.height() / ratio), arrow.hotSpot().y()};
}
