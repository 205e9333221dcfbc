// The program's one hover tip: a small bordered popup shown just below the
// pointer a little while after a show request, unless a later show or a hide
// overtakes it. It never takes the activation or the focus.
#pragma once
#include <functional>

#include <QWidget>

// The popup itself; made on first use, owned by the window of the control
// that first asked for it.
class CHoverTip : public QWidget {
    Q_OBJECT
public:
    explicit CHoverTip(QWidget* owner);

    QString GetText() const { return text_; }
    void SetText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// Arms the tip for `control` with string `textId` (-1: the control's own id,
// as a CFlexButton gives it) to show after `delayMs`. 0 when the popup
// cannot be made; 1 otherwise.
int ShowHoverTip(QWidget* control, int textId, int delayMs);
// Hides the tip and voids a pending show.
void HideHoverTip();

// The popup, or null before the first show request.
CHoverTip* mgHoverTipWindow();

// Where the tip's texts come from; no source gives empty tips.
using MgHoverTipStrings = QString (*)(int id);
void mgSetHoverTipStrings(MgHoverTipStrings lookup);

// Starts a one-shot timer calling `fire` after `delayMs` unless `context` is
// gone by then. Tests install their own to run the tip on a virtual clock;
// null restores the toolkit's timer.
using MgHoverTipTimer =
    std::function<void(int delayMs, QObject* context, std::function<void()> fire)>;
void mgSetHoverTipTimer(MgHoverTipTimer start);

// Height of the arrow pointer's image and its hot spot's row, where the
// platform tells them; otherwise 20 and 0.
struct MgPointerImage {
    int height = 20;
    int hotSpotY = 0;
};
MgPointerImage mgArrowPointerImage();
