// Space held over the frame is the left button held in the game: its press
// and release reach the game as the view's button messages, one of each per
// hold whatever the key repeat sends (see mg_key_hold.h). Only while the
// frame itself is the active window: a dialog's Space stays the dialog's.
#pragma once
#include <QObject>
#include <functional>

#include "shell/mg_key_hold.h"

class CMgSpaceKey final : public QObject {
public:
    // `window`: the top-level window whose Space counts. `button(down)` is
    // called for each edge.
    CMgSpaceKey(QWidget* window, std::function<void(bool down)> button);

    // The window lost the keyboard: a held Space is let go.
    void letGo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deliver(CMgKeyHold::Edges edges);

    QWidget* window_;
    std::function<void(bool)> button_;
    CMgKeyHold hold_;
};
