/*
 * Holds the player's options, applies them to the frame and the audio output, and saves each
 * change through the record. Keys and the bar's context menu call the toggle and set methods. Each
 * one builds a changed copy and hands it to change(), which stores and saves it only when it
 * differs. It then applies the effect and may show a note on the overlay. Scale limits are worked
 * out from the frame's screen in device pixels.
 */
#include "shell/mg_options_control.h"

#include <QApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>

#include "dialogs/button_bar.h"
#include "dialogs/options_menu.h"
#include "platform/audio_device.h"
#include "platform/qt/profile_store_qt.h"
#include "platform/qt/toolkit_scale.h"
#include "records/mg_record_io.h"
#include "shell/mg_desktop_record.h"
#include "shell/mg_frame.h"
#include "shell/mg_overlay_label.h"
#include "shell/mg_space_key.h"

namespace {

QString soundNote(const MgOptions& options)
{
    // When sound is off this names that state; when it is on it gives the volume, e.g. volume 70
    // shows 音量 70%.
    if (!options.sound) return QStringLiteral("サウンド オフ");
    return QStringLiteral("音量 %1%").arg(options.volume);
}

}  // namespace

CMgOptionsControl::CMgOptionsControl(CMgFrame& frame, CMgDesktopRecord& record)
    : QObject(&frame), frame_(frame), record_(record)
{}

CMgOptionsControl::~CMgOptionsControl() = default;

void CMgOptionsControl::load()
{
    options_ = record_.loadOptions();
    applyVolume();
}

// The level is derived from the whole options struct, so this runs after every change to sound or
// volume.
void CMgOptionsControl::applyVolume() { pq::audioOutput().setVolume(MgOutputLevel(options_)); }

void CMgOptionsControl::installKeys()
{
    // The overlay is a child of the frame; until this runs overlay_ is null and note() shows
    // nothing.
    overlay_ = new CMgOverlayLabel(&frame_, frame_.view());
    space_ = new CMgSpaceKey(&frame_, [this](bool down) { frame_.holdButton(down); });
    const auto bind = [this](QKeySequence keys, auto action) {
        auto* shortcut = new QShortcut(keys, &frame_);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    bind(QKeySequence(Qt::Key_M), [this] { toggleSound(); });
    bind(QKeySequence(Qt::Key_F11), [this] { toggleFullScreen(); });
    // digits[scale - 1] maps Ctrl+1 to scale 1 and so on, so the array must hold kMgMaxScale keys.
    const Qt::Key digits[kMgMaxScale] = {Qt::Key_1, Qt::Key_2, Qt::Key_3};
    for (int scale = 1; scale <= kMgMaxScale; ++scale)
        bind(QKeySequence(Qt::CTRL | digits[scale - 1]), [this, scale] { setScale(scale); });
    CMgButtonBar* bar = frame_.bar();
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this,
            [this, bar](const QPoint& at) { showMenu(bar->mapToGlobal(at)); });
}

void CMgOptionsControl::change(const MgOptions& changed)
{
    // Equal options mean no write, so a pick that changes nothing stores nothing.
    if (changed == options_) return;
    options_ = changed;
    record_.saveOptions(options_);
}

void CMgOptionsControl::note(const QString& text)
{
    if (overlay_) overlay_->showNote(text);
}

void CMgOptionsControl::toggleSound()
{
    MgOptions changed = options_;
    changed.sound = !changed.sound;
    change(changed);
    applyVolume();
    note(options_.sound ? QStringLiteral("サウンド オン") : soundNote(options_));
}

void CMgOptionsControl::setVolume(int percent)
{
    MgOptions changed = options_;
    changed.volume = MgVolumeStepped(percent, 0);
    changed.sound = true;  // a volume picked is a volume to hear
    change(changed);
    applyVolume();
    note(soundNote(options_));
}

// A scale picked while full screen is a window at that scale.
void CMgOptionsControl::setScale(int scale)
{
    // A scale larger than the current screen fits is refused rather than clamped, with no change
    // and no note.
    if (scale < 1 || scale > largestScale()) return;
    MgOptions changed = options_;
    changed.scale = scale;
    changed.fullScreen = false;
    change(changed);
    applyScale();
    note(QStringLiteral("表示倍率 %1×").arg(scale));
}

void CMgOptionsControl::toggleFullScreen()
{
    MgOptions changed = options_;
    changed.fullScreen = !changed.fullScreen;
    change(changed);
    applyScale();
}

// A stored scale the screen has no room for shows at the largest that fits.
void CMgOptionsControl::applyScale()
{
    // Full screen ignores the stored scale but keeps it, so leaving full screen returns to it.
    if (options_.fullScreen)
        frame_.showScaled(largestFullScreenScale(), true);
    else
        frame_.showScaled(std::min(options_.scale, largestScale()), false);
}

void CMgOptionsControl::toggleOpening()
{
    MgOptions changed = options_;
    changed.opening = !changed.opening;
    change(changed);
}

void CMgOptionsControl::clearHighScores()
{
    frame_.suspendForModal();
    QMessageBox box(QMessageBox::Question, QString::fromStdString(frame_.description().title),
                    QStringLiteral("ハイスコアを消去しますか？"), QMessageBox::NoButton, &frame_);
    // Y and N answer from the keyboard as well.
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    box.setDefaultButton(box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole));
    box.exec();
    // Any answer other than the Yes button, including closing the box, keeps the scores.
    if (box.clickedButton() == yes) record_.clearScores();
    frame_.resumeAfterModal();
}

void CMgOptionsControl::showMenu(const QPoint& at)
{
    frame_.suspendForModal();
    CMgOptionsMenu menu(options_, largestScale(), &frame_);
    const MgOptionPick picked = menu.pick(at);
    // The frame resumes before the pick is acted on, so clearHighScores can suspend it again for
    // its own box.
    frame_.resumeAfterModal();
    switch (picked.choice) {
    case MgOptionChoice::None: break;
    case MgOptionChoice::Sound: toggleSound(); break;
    case MgOptionChoice::Volume: setVolume(picked.value); break;
    case MgOptionChoice::Scale: setScale(picked.value); break;
    case MgOptionChoice::FullScreen: toggleFullScreen(); break;
    case MgOptionChoice::Opening: toggleOpening(); break;
    case MgOptionChoice::ClearScores: clearHighScores(); break;
    }
}

namespace {

QSize deviceSize(const QRect& logical, const QScreen& screen)
{
    // The logical size is multiplied by the ratio, e.g. a 1920×1040 area at ratio 1.5 gives
    // 2880×1560.
    return logical.size() * screen.devicePixelRatio();
}

bool fits(QSize size, QSize room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

}  // namespace

int CMgOptionsControl::largestScale() const
{
    const QScreen* screen = frame_.screen();
    if (!screen) return 1;
    const QSize room = deviceSize(screen->availableGeometry(), *screen);
    int largest = 1;
    while (largest < kMgMaxScale && fits(frame_.outerDeviceSize(largest + 1), room)) ++largest;
    return largest;
}

// Without the window manager's frame, on the whole screen, and with no
// upper bound: a large screen shows large pixels.
int CMgOptionsControl::largestFullScreenScale() const
{
    const QScreen* screen = frame_.screen();
    if (!screen) return 1;
    const QSize room = deviceSize(screen->geometry(), *screen);
    const double unit = pq::unscaledPixelRatio(frame_);
    const QSize content = frame_.unscaledSize();
    int largest = 1;
    while (fits(content * (unit * (largest + 1)), room)) ++largest;
    return largest;
}
