// Space held over the frame is the left button held in the game: its press
// and release reach the game as the view's button messages, one of each per
// hold whatever the key repeat sends (see mg_key_hold.h). Only while the
// frame itself is the active window: a dialog's Space stays the dialog's.
// A release the toolkit did not mark as a repeat's is told apart by asking
// the display server whether Space is still down: the repeat's press may
// come in much later than its release when the program is busy.
#pragma once
#include <QObject>
#include <functional>
#include <optional>

#include "shell/mg_key_hold.h"

class CMgSpaceKey final : public QObject {
public:
    // Whether Space is down now as the display server knows it; none when
    // there is no server to ask.
    using KeyDownNow = std::function<std::optional<bool>()>;

    // `window`: the top-level window whose Space counts. `button(down)` is
    // called for each edge. `spaceDown` asks the server (by default the
    // toolkit's X11 connection).
    CMgSpaceKey(QWidget* window, std::function<void(bool down)> button, KeyDownNow spaceDown = {});

    // The window lost the keyboard: a held Space is let go.
    void letGo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void deliver(CMgKeyHold::Edges edges);
    void released(uint64_t timestamp, bool autoRepeat);

    QWidget* window_;
    std::function<void(bool)> button_;
    KeyDownNow spaceDown_;
    CMgKeyHold hold_;
};
