// The short animation that announces the main window: over a frozen copy of
// the screen around the frame's future place, a grey quadrilateral turns and
// shrinks to the centre, then rectangles grow from the centre to that place.
// Figures are drawn by inverting pixels, so each is erased by drawing it
// again. Frames run from a timer on the GUI thread.
//
// For the frame: construct with the target rectangle (the frame's screen
// rectangle), then `start` (and wait for `done`) or `run` (returns when the
// animation is over or the popup was closed). `done` follows only a complete
// run; closing or destroying the popup earlier stops it and emits nothing.
#pragma once
#include <QImage>
#include <QWidget>

#include "dialogs/animation_state.h"
#include "dialogs/frame_timer.h"
#include "dialogs/transition_tables.h"

class QEventLoop;

class CMgTransitionDlg : public QWidget {
    Q_OBJECT
public:
    explicit CMgTransitionDlg(const QRect& target, QWidget* parent = nullptr);
    ~CMgTransitionDlg() override;

    void start();
    // The modal run: starts and returns once the animation has ended either
    // way.
    void run();

    int transitionState() const { return state_.value(); }
    const MgTransitionTables& tables() const { return tables_; }
    const QImage& screenCopy() const { return screenCopy_; }

signals:
    void done();

protected:
    // The screen under `square` (screen coordinates), S x S; parts beyond
    // the screen stay black. Null where the platform lets no program read
    // the screen or place its windows.
    virtual QImage captureScreen(const QRect& square);

    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onTimer();
    void drawFrame(int frame);
    void drawQuad(int index);
    void drawRect(int index);
    void stop();
    void finish();

    MgTransitionTables tables_;
    QImage screenCopy_;
    MgAnimationState state_;
    CMgFrameTimer timer_{this, &CMgTransitionDlg::onTimer};
    int frame_ = 0;  // the next frame to draw, over both phases
    QEventLoop* modalLoop_ = nullptr;
};
