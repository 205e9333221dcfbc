// The player record as the desktop program keeps it: loaded once when the
// window is shown, saved once when the program shuts down. The run state
// counts this run's clicks and play time from zero; the record's totals are
// the loaded ones plus those, in wrapping unsigned 32-bit arithmetic.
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
    // is missing or damaged. Either way the record counts as loaded.
    void load(pq::WorkAreaSize workArea);
    bool loaded() const { return loaded_; }

    const MgInfo& info() const { return info_; }

    // This run's totals so far, as the run state counts them.
    void setRunTotals(uint32_t clicks, uint32_t playMs);
    void setWindowPosition(int x, int y);

    // Writes the record as the profile value; false when it could not be
    // stored (the previous value is then kept).
    bool save();

private:
    pq::DesktopProfileStore store_;
    std::string productCode_;
    MgInfo info_{};
    bool loaded_ = false;
    // The totals as loaded, before this run's counting.
    uint32_t loadedClicks_ = 0;
    uint32_t loadedPlayMs_ = 0;
};
