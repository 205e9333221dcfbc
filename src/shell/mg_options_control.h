// The player's options on the desktop: loaded from the profile when the
// frame is shown, changed by the keys (M sound, Ctrl+1-3 scale, F11 full
// screen) and the bar's right-click menu, and saved at each change through
// the record owner (CMgDesktopRecord::saveOptions). A change the player can't see at once
// (sound, volume) is told by a note over the game view. Space is held as the
// left button. Nothing here stores anything until the player changes an
// option.
#pragma once
#include <QObject>
#include <QPoint>
#include <memory>
#include <string>

#include "records/mg_options.h"

class CMgDesktopRecord;
class CMgFrame;
class CMgOverlayLabel;
class CMgSpaceKey;

class CMgOptionsControl final : public QObject {
public:
    CMgOptionsControl(CMgFrame& frame, CMgDesktopRecord& record);
    ~CMgOptionsControl() override;

    // Reads the options and sets the volume. An opening skipped on the
    // command line is skipped whatever the option says.
    void load();
    void skipOpening() { openingSkipped_ = true; }
    bool playOpening() const { return options_.opening && !openingSkipped_; }
    const MgOptions& options() const { return options_; }

    // The keys and the bar's menu, once the game runs.
    void installKeys();

    void toggleSound();
    void setVolume(int percent);
    void setScale(int scale);
    void toggleFullScreen();
    void toggleOpening();
    void clearHighScores();
    void showMenu(const QPoint& at);

    // The largest scale whose window fits on the frame's screen, and the
    // largest that fits it full screen.
    int largestScale() const;
    int largestFullScreenScale() const;
    // The scale and full screen as the options say.
    void applyScale();

private:
    void change(const MgOptions& changed);
    void applyVolume();
    void note(const QString& text);

    CMgFrame& frame_;
    CMgDesktopRecord& record_;
    MgOptions options_;
    bool openingSkipped_ = false;
    CMgOverlayLabel* overlay_ = nullptr;
    CMgSpaceKey* space_ = nullptr;
};
