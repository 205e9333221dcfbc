/*
 * Builds the options menu from the current options: each option entry is a checkable action
 * carrying an MgOptionPick in its data, and pick runs the menu and reads that data back from the
 * chosen action. The volume and scale entries each sit in an action group, which keeps one of each
 * checked. The shown shortcuts are the frame's keys; the menu neither changes nor stores an option
 * itself.
 */
#include "dialogs/options_menu.h"

#include <QActionGroup>
#include <QKeySequence>

#include "controls/ui_font.h"

// Lets MgOptionPick travel in a QVariant as action data.
Q_DECLARE_METATYPE(MgOptionPick)

namespace {

// Ctrl+1 to Ctrl+3, indexed by the scale minus one.
const QKeySequence kScaleKeys[kMgMaxScale] = {QKeySequence(Qt::CTRL | Qt::Key_1),
                                              QKeySequence(Qt::CTRL | Qt::Key_2),
                                              QKeySequence(Qt::CTRL | Qt::Key_3)};

}  // namespace

CMgOptionsMenu::CMgOptionsMenu(const MgOptions& options, int largestScale, QWidget* parent)
    : QMenu(parent)
{
    setFont(mgUiFont(9));
    addPick(this, QStringLiteral("サウンド"), {MgOptionChoice::Sound, 0}, options.sound)
        ->setShortcut(QKeySequence(Qt::Key_M));

    QMenu* volume = addMenu(QStringLiteral("音量"));
    auto* volumes = new QActionGroup(volume);
    // Entries go from 0 to 100 in steps of kMgVolumeStep; a volume between two steps leaves every
    // entry unchecked.
    for (int percent = 0; percent <= 100; percent += kMgVolumeStep)
        volumes->addAction(addPick(volume, QStringLiteral("%1%").arg(percent),
                                   {MgOptionChoice::Volume, percent}, options.volume == percent));

    QMenu* scale = addMenu(QStringLiteral("表示倍率"));
    auto* scales = new QActionGroup(scale);
    for (int factor = 1; factor <= kMgMaxScale; ++factor) {
        QAction* action = addPick(scale, QStringLiteral("%1×").arg(factor),
                                  {MgOptionChoice::Scale, factor}, options.scale == factor);
        action->setShortcut(kScaleKeys[factor - 1]);
        action->setEnabled(factor <= largestScale);
        scales->addAction(action);
    }

    addPick(this, QStringLiteral("全画面"), {MgOptionChoice::FullScreen, 0}, options.fullScreen)
        ->setShortcut(QKeySequence(Qt::Key_F11));
    addPick(this, QStringLiteral("起動アニメーション"), {MgOptionChoice::Opening, 0},
            options.opening);
    addSeparator();
    // Clearing is not checkable, but carries its pick like the others so pick can answer it.
    addAction(QStringLiteral("ハイスコアを消去…"))
        ->setData(QVariant::fromValue(MgOptionPick{MgOptionChoice::ClearScores, 0}));
}

QAction* CMgOptionsMenu::addPick(QMenu* menu, const QString& text, MgOptionPick pick, bool checked)
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setData(QVariant::fromValue(pick));
    // The keys are the frame's; here they are only shown.
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

MgOptionPick CMgOptionsMenu::pick(const QPoint& at)
{
    const QAction* chosen = exec(at);
    // Closing the menu, or choosing an action without a pick, answers the default pick: None, 0.
    if (!chosen || !chosen->data().canConvert<MgOptionPick>()) return {};
    return chosen->data().value<MgOptionPick>();
}
