#include "shell/mg_options_control.h"

#include <QApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include "dialogs/button_bar.h"
#include "dialogs/options_menu.h"
#include "platform/audio_device.h"
#include "platform/qt/profile_store_qt.h"
#include "records/mg_record_io.h"
#include "shell/mg_desktop_record.h"
#include "shell/mg_frame.h"
#include "shell/mg_overlay_label.h"
#include "shell/mg_space_key.h"

namespace {

QString soundNote(const MgOptions& options)
{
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

void CMgOptionsControl::applyVolume() { pq::audioOutput().setVolume(MgOutputLevel(options_)); }

void CMgOptionsControl::installKeys()
{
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

// The toolkit takes its scale when it starts: a new one shows from the next
// start on, and the note says so.
void CMgOptionsControl::setScale(int scale)
{
    if (scale < 1 || scale > largestScale()) return;
    MgOptions changed = options_;
    changed.scale = scale;
    change(changed);
    note(scale == runningScale() ? QStringLiteral("表示倍率 %1×").arg(scale)
                                 : QStringLiteral("表示倍率 %1×（次回の起動から）").arg(scale));
}

void CMgOptionsControl::toggleFullScreen()
{
    MgOptions changed = options_;
    changed.fullScreen = !changed.fullScreen;
    change(changed);
    applyFullScreen();
}

void CMgOptionsControl::applyFullScreen()
{
    if (options_.fullScreen == frame_.isFullScreen()) return;
    frame_.setFullScreenLayout(options_.fullScreen);
    if (options_.fullScreen)
        frame_.showFullScreen();
    else
        frame_.showNormal();
}

namespace {

int g_runningScale = 1;  // the scale the toolkit was started with

}  // namespace

int CMgOptionsControl::runningScale() { return g_runningScale; }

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
    QPushButton* yes = box.addButton(QStringLiteral("はい"), QMessageBox::YesRole);
    box.setDefaultButton(box.addButton(QStringLiteral("いいえ"), QMessageBox::NoRole));
    box.exec();
    if (box.clickedButton() == yes) record_.clearScores();
    frame_.resumeAfterModal();
}

void CMgOptionsControl::showMenu(const QPoint& at)
{
    frame_.suspendForModal();
    CMgOptionsMenu menu(options_, largestScale(), &frame_);
    const MgOptionPick picked = menu.pick(at);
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

// Sizes in the toolkit's pixels are the running scale's: both sides are
// taken back to the unscaled window.
int CMgOptionsControl::largestScale() const
{
    const QScreen* screen = frame_.screen();
    if (!screen) return 1;
    const QSize outer =
        frame_.sizeHint() + (frame_.frameGeometry().size() - frame_.geometry().size());
    const QSize room = screen->availableGeometry().size() * runningScale();
    int largest = 1;
    while (largest < kMgMaxScale && outer.width() * (largest + 1) <= room.width() &&
           outer.height() * (largest + 1) <= room.height())
        ++largest;
    return largest;
}

void CMgOptionsControl::applyScaleAtStart(const std::string& title)
{
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) return;  // the user's own says more
    pq::DesktopProfileStore store(kMgProfileOrganisation, title);
    g_runningScale = MgLoadOptions(store).scale;
    if (g_runningScale > 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(g_runningScale));
}

// Programs started from the game (the browser for the help page) keep their
// own scale.
void CMgOptionsControl::toolkitStarted()
{
    if (g_runningScale > 1) qunsetenv("QT_SCALE_FACTOR");
}
