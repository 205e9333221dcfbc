// The options menu the button bar opens on a right click: every option with
// its key. It only shows the options and says which one the player picked;
// the frame changes them.
//
//   サウンド (M) · 音量 ▸ 0%…100% · 表示倍率 ▸ 1× 2× 3× (Ctrl+1…3) ·
//   全画面 (F11) · 起動アニメーション · ハイスコアを消去…
#pragma once
#include <QMenu>

#include "records/mg_options.h"

enum class MgOptionChoice { None, Sound, Volume, Scale, FullScreen, Opening, ClearScores };

struct MgOptionPick {
    MgOptionChoice choice = MgOptionChoice::None;
    int value = 0;  // the volume in percent, or the scale
};

class CMgOptionsMenu final : public QMenu {
public:
    // `largestScale`: the largest scale that fits on the screen (the larger
    // ones are shown but cannot be picked).
    CMgOptionsMenu(const MgOptions& options, int largestScale, QWidget* parent = nullptr);

    // Shows the menu at `at` (screen coordinates) until the player picks or
    // closes it.
    MgOptionPick pick(const QPoint& at);

private:
    QAction* addPick(QMenu* menu, const QString& text, MgOptionPick pick, bool checked);
};
