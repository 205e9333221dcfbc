// The desktop profile store.
//
// Profile strings go through QSettings in INI form to
//   <config>/<organisation>/<application>.conf
// which is where QSettings(organisation, application) keeps them on Linux;
// the path is spelled out so that it is looked up from the environment each
// time a store is made (QSettings caches its default folders per process).
// Named files such as "wconf.ini" are plain INI files in <config>/<organisation>/,
// beside the profile, so they survive the loss of the profile.
// <config> is the user's configuration folder ($XDG_CONFIG_HOME or ~/.config).
//
// Both kinds of write go through a temporary file created exclusively in the
// same folder; every write, the sync and the close are checked and only a
// file written whole is renamed over the old one (then the folder is synced):
// a crash or a full disk leaves the old or the new file, never a cut one.
// A write that would not change the stored value does not touch the file.
#pragma once
#include <set>
#include <string>

#include "platform/profile_store.h"

namespace pq {

class DesktopProfileStore final : public ProfileStore {
public:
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

    // Removes what a save killed half-way left in the folder: temporary files
    // beside the profile and the files this store has read or written, and
    // scratch folders of profile writes. Only such names, owned by this user,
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
