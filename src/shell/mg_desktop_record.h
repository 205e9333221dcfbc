// The player record as the desktop program keeps it: loaded once when the
// frame is shown, counted into while the program runs (clicks and play time
// go straight into it, so every dialog shows live totals), saved when a new
// name was entered and when the frame goes. Everything that changes the
// record on its way to disk goes through here; the frame only routes (a
// result in, the name the new-record dialog answered, the end of the run).
// The player's options live in the same profile and are saved through here
// as well.
#pragma once
#include <cstdint>
#include <string>

#include "platform/qt/profile_store_qt.h"
#include "platform/work_area.h"
#include "records/mg_info.h"
#include "records/mg_options.h"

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

    // Enters a result into the high-score table (MgInsertScore) and returns
    // its row, or -1 when it does not make the table or nothing is loaded.
    int enterResult(const std::string& text, uint32_t value);
    // The name the player entered for that row goes into it and becomes the
    // name offered next time (MgEnterName); the record is saved at once, so a
    // crash after a good round loses nothing.
    void enterName(int row, const std::string& name);
    // Empties the high-score table (MgClearScores) and saves at once.
    void clearScores();

    // The stored options (mg_options.h); the defaults where there are none.
    MgOptions loadOptions();
    // Writes the options. A failure keeps the values stored before (the
    // changed ones last until the program ends) and is told once a run, on
    // stderr with its cause; false then.
    bool saveOptions(const MgOptions& options);

    // Writes the record as the profile value (when one is loaded). A failure
    // keeps the value stored before and is told once a run: on stderr with
    // its cause, and in a box unless the run is no longer interactive or a
    // stop signal asked for the quit (that must end without waiting for
    // anybody to close a box).
    void save();
    // The last save failed (the program then ends with 1).
    bool saveFailed() const { return saveFailed_; }
    // Whether a failed save may ask the player to close a box; false once
    // the event loop has ended.
    void setInteractive(bool interactive) { interactive_ = interactive; }

private:
    void keepUnreadRecord();
    void tellSaveFailure();

    pq::DesktopProfileStore store_;
    std::string title_;
    std::string productCode_;
    MgInfo info_{};
    bool loaded_ = false;
    bool interactive_ = true;
    bool saveFailed_ = false;
    bool saveFailureTold_ = false;
    bool optionsFailureTold_ = false;
};
