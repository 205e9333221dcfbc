// The bar's opening: the button pictures slide from the start button's place
// to their own while the game view shows the brand lettering shaking on
// black. Frames run on the GUI thread from a timer and are drawn on an
// overlay over the frame's client area; the bar and the view underneath are
// left alone until the end. A complete run lasts at least 1850 ms after a
// 50 ms wait and until every picture has arrived, then emits `finished`. A
// stop (close or destruction) ends it at once and emits nothing.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>

#include "dialogs/animation_state.h"
#include "dialogs/frame_timer.h"

class CFlexButton;
class CMgFlyInOverlay;
class QWidget;

// One button picture on its way: drawn at trunc(x), moving by `step` a
// frame until it reaches `target`.
struct MgFlyInSlide {
    QPixmap picture;
    double x = 0;
    int target = 0;
    double step = 0;
};

// Moves `slide` one frame on; true when it was still under way.
bool mgAdvanceSlide(MgFlyInSlide& slide);

// A place for one 170 x 66 lettering in a view of `view`: up to 2 pixels
// left or right of the centre, 6 to 10 pixels above it.
QPoint mgLetteringPosition(QSize view, std::mt19937& random);

class CMgFlyIn : public QObject {
    Q_OBJECT
public:
    static constexpr uint32_t kStartDelayMs = 50;
    static constexpr uint32_t kFrameMs = 16;
    static constexpr uint32_t kMinimumMs = 1850;

    // `buttons` in the order start, stop, reset, high scores, help, version,
    // exit, all children of `bar`; `viewRect` in `frame`'s coordinates.
    CMgFlyIn(QWidget* frame, QWidget* bar, std::vector<CFlexButton*> buttons, QRect viewRect);
    ~CMgFlyIn() override;

    void start();
    // An early end: the overlay goes, nothing is emitted.
    void stop();
    int state() const { return state_.value(); }
    int framesDrawn() const { return framesDrawn_; }

signals:
    void finished();

private:
    void onTimer();
    void setUp();
    void runFrame();
    void drawStrip(QImage& strip);
    void drawView(QImage& view);
    void dropOverlay();
    void finish();

    MgAnimationState state_;
    QPointer<QWidget> frame_;
    QPointer<QWidget> bar_;
    std::vector<CFlexButton*> buttons_;
    QRect viewRect_;
    CMgFrameTimer timer_{this, &CMgFlyIn::onTimer};
    QPointer<CMgFlyInOverlay> overlay_;  // drawn by the frames, owned by the frame

    std::vector<MgFlyInSlide> slides_;
    QPixmap lettering_[3];  // 159, 160, 161: white, grey, dark grey
    QPoint letteringAt_[3];
    std::mt19937 random_;
    uint32_t t0_ = 0;
    int frameNumber_ = 0;
    int framesDrawn_ = 0;
    bool started_ = false;
    bool moved_ = false;
};
