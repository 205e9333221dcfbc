// The player record as the desktop program keeps it: loaded once when the
// frame is shown, counted into while the program runs (clicks and play time
// go straight into it, so every dialog shows live totals), saved when a new
// name was entered and when the frame goes.
#pragma once
#include <cstdint>
#include <string>

#include "platform/qt/profile_store_qt.h"
#include "platform/work_area.h"
#include "records/mg_info.h"

class CMgDesktopRecord {
public:
    // The profile named by the game's title; the value named by its product code.
    CMgDesktopRecord(const std::string& title, std::string productCode);

    // Reads the stored record, or the defaults (centred in workArea) when it
    // is missing or damaged. Either way the record counts as loaded. Said on
    // stderr (the game goes on): a stamp file that could not be written, a
    // profile file that can't be read (it is left alone), and a record that
    // does not decode (the profile file is first copied aside, see
    // DesktopProfileStore::keepBrokenCopy).
    void load(pq::WorkAreaSize workArea);
    bool loaded() const { return loaded_; }

    MgInfo& info() { return info_; }
    const MgInfo& info() const { return info_; }

    void setWindowPosition(int x, int y);

    // Writes the record as the profile value; false when it could not be
    // stored (the previous value is then kept and saveError() says why).
    bool save();
    // One line for the player: the file and the system's error.
    const std::string& saveError() const { return store_.lastError(); }

private:
    void keepUnreadRecord();

    pq::DesktopProfileStore store_;
    std::string productCode_;
    MgInfo info_{};
    bool loaded_ = false;
};
