// The desktop profile store.
//
// Profile strings live in the INI file
//   <config>/<organisation>/<application>.conf
// where the desktop's settings of an organisation's application are kept on
// Linux; the path is looked up from the environment each time a store is
// made. Named files such as "wconf.ini" are INI files in the same folder,
// beside the profile, so they survive the loss of the profile. <config> is
// the user's configuration folder ($XDG_CONFIG_HOME or ~/.config). Both are
// read and changed as profile_ini.h says: a save rewrites the line of its
// entry and keeps every other line of the file as it was. Profile values
// are plain text (iniIsPlainValue).
//
// A write reads the file once, then writes the whole new text to a temporary
// file created exclusively in the same folder; every write, the read-back of
// the text, the sync and the close are checked and only a file written whole
// is renamed over the old one (then the folder is synced): a crash, a full
// disk or a file size limit leaves the old or the new file, never a cut one.
// A write that would not change the stored value does not touch the file. A
// file that is there but can't be read (not a plain file, unreadable, larger
// than kMaxFileBytes) is never replaced: writes to it fail.
#pragma once
#include <cstddef>
#include <set>
#include <string>
#include <string_view>

#include "platform/profile_store.h"

namespace pq {

class DesktopProfileStore final : public ProfileStore {
public:
    // No settings file of the game comes near this; larger ones are not read.
    static constexpr size_t kMaxFileBytes = 1024 * 1024;
    // Between the profile's name and the time in the name of a kept copy.
    static constexpr std::string_view kBrokenCopyInfix = ".broken-";

    DesktopProfileStore(std::string_view organisation, std::string_view application);

    const std::string& profilePath() const { return profilePath_; }
    std::string filePath(std::string_view file) const;

    std::optional<std::string> readProfileString(std::string_view section,
                                                 std::string_view name) override;
    bool writeProfileString(std::string_view section, std::string_view name,
                            std::string_view value) override;
    std::optional<std::string> readFileString(std::string_view file, std::string_view section,
                                              std::string_view name) override;
    bool writeFileString(std::string_view file, std::string_view section, std::string_view name,
                         std::string_view value) override;

    // Why the last write failed ("can't write PATH: No space left on device"),
    // for the player; empty after a write that succeeded.
    const std::string& lastError() const { return lastError_; }

    // Why the profile file can't be read ("PATH is not a plain file",
    // "PATH is N bytes, more than ..."); empty when it can or is not there.
    std::string profileReadProblem() const;
    // Whether the profile file has an entry of the name, whatever its value.
    bool profileHasEntry(std::string_view section, std::string_view name) const;
    // Copies the profile file as it is now to
    // "<profile>.broken-YYYYMMDD-HHMMSS" beside it (local time; "-2" and on
    // added when the name is taken), whole or not at all. The copy's path;
    // empty when none was made, with lastError() saying why.
    std::string keepBrokenCopy();

    // Removes what a save killed half-way left in the folder: temporary files
    // beside the profile and the files this store has read or written (and
    // its kept copies), and scratch folders of profile writes. Only such names, owned by this user,
    // not links, and untouched for ten minutes (nobody is still writing them).
    // Returns how many were removed.
    int removeLeftovers();

private:
    // Keeps `error` as lastError(); true when it is empty.
    bool finish(std::string error);

    std::string folder_;
    std::string profilePath_;
    std::string lastError_;
    std::set<std::string> files_;  // named files asked for, whose temporaries are ours
};

}  // namespace pq
