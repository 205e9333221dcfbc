/*
 * Plays the opening after a start delay. Timer ticks slide the bar's button pictures out from the
 * first button's place to their own, while the view shows three lettering pictures at jittered
 * spots. An overlay child of the frame holds both images: the fly-in draws into them and the
 * overlay paints them. The run emits finished once no slide moves and a minimum time has passed.
 * Stopping drops the overlay and emits nothing.
 */
#include "dialogs/fly_in.h"

#include <ctime>

#include <QPainter>
#include <QWidget>

#include "controls/flex_button.h"
#include "controls/ui_picture.h"

namespace {

constexpr int kLetteringIds[3] = {159, 160, 161};
constexpr int kLetteringWidth = 170;
constexpr int kLetteringHeight = 66;

}  // namespace

// Shows the fly-in's two pictures over the frame: the strip of sliding
// buttons over the bar and the lettering over the view. Everything else of
// the frame shows through.
class CMgFlyInOverlay final : public QWidget {
public:
    // Covers the whole frame. The strip is painted at the first bar button's place in frame
    // coordinates, and the view at the game view's top-left.
    CMgFlyInOverlay(QWidget* frame, QSize stripSize, QPoint stripAt, QRect viewRect)
        : QWidget(frame),
          strip(stripSize, QImage::Format_RGB32),
          view(viewRect.size(), QImage::Format_RGB32),
          stripAt_(stripAt),
          viewAt_(viewRect.topLeft())
    {
        view.fill(Qt::black);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(frame->rect());
    }

    QImage strip;
    QImage view;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(stripAt_, strip);
        painter.drawImage(viewAt_, view);
    }

private:
    QPoint stripAt_;
    QPoint viewAt_;
};

// Moves x by step towards target, landing exactly on it rather than passing it. For example, with
// target 150 and step 10 from 5, x goes 15, 25 … 145, then 150. The next call returns false.
bool mgAdvanceSlide(MgFlyInSlide& slide)
{
    if (slide.x == slide.target) return false;
    const double next = slide.x + slide.step;
    slide.x = static_cast<int>(next) < slide.target ? next : slide.target;
    return true;
}

// Jitters around the centre, x by -2 to +2 and y by -10 to -6. For a 320 by 240 view, x lies in
// 73..77 and y in 77..81.
QPoint mgLetteringPosition(QSize view, std::mt19937& random)
{
    const int x = (view.width() - kLetteringWidth) / 2 - static_cast<int>(random() % 5) + 2;
    const int y = (view.height() - kLetteringHeight) / 2 - static_cast<int>(random() % 5) - 6;
    return {x, y};
}

CMgFlyIn::CMgFlyIn(QWidget* frame, QWidget* bar, std::vector<CFlexButton*> buttons, QRect viewRect)
    : frame_(frame),
      bar_(bar),
      buttons_(std::move(buttons)),
      viewRect_(viewRect),
      random_(static_cast<uint32_t>(std::time(nullptr)))
{}

CMgFlyIn::~CMgFlyIn() { stop(); }

void CMgFlyIn::start()
{
    if (!state_.begin()) return;
    timer_.start(kStartDelayMs);
}

void CMgFlyIn::stop()
{
    if (state_.value() == MgAnimationState::kIdle) return;
    state_.requestStop();
    timer_.stop();
    dropOverlay();
    state_.end();
}

void CMgFlyIn::onTimer()
{
    // A tick after a stop, or once the frame, bar or overlay is gone, ends through stop, so
    // nothing is emitted.
    if (!state_.running() || !frame_ || !bar_ || (started_ && !overlay_)) return stop();
    if (!started_) {
        setUp();
        started_ = true;
        t0_ = CMgFrameTimer::now();
    } else {
        ++frameNumber_;
    }
    runFrame();
}

void CMgFlyIn::setUp()
{
    // Needs at least one button. Each slide starts at the first button's left and ends at its own
    // button's left, stepping a fifteenth of that target per frame.
    const QRect first = buttons_.front()->geometry();
    const QRect last = buttons_.back()->geometry();
    for (CFlexButton* button : buttons_) {
        MgFlyInSlide slide;
        if (const CFlexPicture* picture = button->GetCurrentPicture())
            slide.picture = picture->pixmap;
        slide.x = first.left();
        slide.target = first.left() + (button->geometry().left() - first.left());
        slide.step = slide.target * 0.06666666666666667;
        slides_.push_back(slide);
    }
    const QSize strip(last.left() + last.width() - first.left(), last.height());
    for (int i = 0; i < 3; ++i) {
        // The lettering is keyed on black, so only its letters cover the view's black fill.
        lettering_[i] = mgKeyedPixmap(mgUiImage(kLetteringIds[i]), 0x000000);
        letteringAt_[i] = mgLetteringPosition(viewRect_.size(), random_);
    }
    overlay_ = new CMgFlyInOverlay(frame_, strip, bar_->mapTo(frame_, first.topLeft()), viewRect_);
    overlay_->show();
    overlay_->raise();
}

void CMgFlyIn::runFrame()
{
    // Finishing needs at least one earlier frame, no slide moved in the last draw, and kMinimumMs
    // since the first frame.
    if (frameNumber_ > 0 && !moved_ && CMgFrameTimer::now() - t0_ >= kMinimumMs) return finish();
    timer_.beginFrame();
    drawStrip(overlay_->strip);
    // The lettering is redrawn only every second frame, so each jittered position holds for two
    // frames.
    if (frameNumber_ % 2 == 0) drawView(overlay_->view);
    overlay_->update();
    ++framesDrawn_;
    timer_.nextFrameAfter(kFrameMs);
}

void CMgFlyIn::drawStrip(QImage& strip)
{
    strip.fill(bar_->palette().color(QPalette::Button));
    QPainter painter(&strip);
    moved_ = false;
    for (MgFlyInSlide& slide : slides_) {
        if (!slide.picture.isNull())
            painter.drawPixmap(static_cast<int>(slide.x), 3, slide.picture);
        if (mgAdvanceSlide(slide)) moved_ = true;
    }
}

void CMgFlyIn::drawView(QImage& view)
{
    view.fill(Qt::black);
    QPainter painter(&view);
    for (int i = 2; i >= 0; --i)  // the white lettering on top
        if (!lettering_[i].isNull()) painter.drawPixmap(letteringAt_[i], lettering_[i]);
    for (QPoint& at : letteringAt_) at = mgLetteringPosition(viewRect_.size(), random_);
}

// Deleted later: a stop may come from inside the frame's own hiding, which
// walks the frame's children.
void CMgFlyIn::dropOverlay()
{
    if (!overlay_) return;
    overlay_->hide();
    overlay_->deleteLater();
    overlay_ = nullptr;
}

void CMgFlyIn::finish()
{
    dropOverlay();
    // The state is idle before finished is emitted, so a handler sees the run as over.
    state_.end();
    emit finished();
}
