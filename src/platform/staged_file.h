// Writing a file whole or not at all.
//
// The new contents go to a temporary file created exclusively (owner-only,
// never through a link) in the target's own folder; every write, the sync
// and the close are checked, and only a file written whole (read back, where
// the writer asks for it) is renamed over the target, after which the folder
// is synced too. On any failure the
// temporary file is removed and the target keeps its old contents.
//
// Failures are reported as texts that name the file and the system's error,
// ready to be shown to the player or printed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace pq {

class StagedFile {
public:
    StagedFile() = default;
    // Discards a temporary file that was never committed.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&& other) noexcept;

    // Creates the temporary file beside `target`. False with `error` set.
    bool create(const std::string& target, std::string& error);
    // The same for the file `name` in the open folder `folder`, which the
    // StagedFile keeps open for itself; `shownAs` names it in error texts.
    bool createIn(int folder, const std::string& name, const std::string& shownAs,
                  std::string& error);
    // Appends bytes. False with `error` set; the file is then discarded.
    bool write(std::string_view bytes, std::string& error);
    // Reads the temporary file back and compares it with `bytes`, all that
    // should have been written: a write cut short anywhere (a full disk, a
    // file size limit) is caught here at the latest. False with `error` set;
    // the file is then discarded.
    bool holds(std::string_view bytes, std::string& error);
    // Syncs and closes the temporary file (commit does this itself). False
    // with `error` set; the file is then discarded.
    bool finish(std::string& error);
    // Syncs and closes the temporary file, then renames it over the target
    // and syncs the folder. False with `error` set; unless the rename was
    // done, the target is untouched.
    bool commit(std::string& error);
    // Removes the temporary file; the target is untouched.
    void discard();

    // Commits that can be taken back, for putting several files in place
    // together (commitTogether): the finished file takes the target's name
    // and what the target held moves to the temporary name, until settle()
    // removes it or revert() puts it back. A file system that can't swap
    // two names replaces the target for good; revert() then says so.
    bool commitRevocably(std::string& error);
    // Puts the old target back (or removes a target that was not there
    // before). False, with a sentence added to `note`, when it can't.
    bool revert(std::string& note);
    // Drops the old target and syncs the folder. False with `error` set.
    bool settle(std::string& error);

    const std::string& target() const { return target_; }

private:
    enum class Placed { No, Swapped, Created, Replaced };

    // Sets `error` from errno, discards the temporary file; false.
    bool fail(std::string& error);
    bool syncFolder(std::string& error);

    std::string target_;     // as shown in error texts
    UniqueFd folder_;        // where the target and the temporary file are
    std::string name_;       // the target's name in folder_
    std::string temporary_;  // the temporary file's name in folder_
    int fd_ = -1;
    Placed placed_ = Placed::No;
};

// Replaces the file at `path` with `bytes` through a StagedFile, read back
// before it is renamed. Empty on success, else the error text.
std::string replaceFileWhole(const std::string& path, std::string_view bytes);

// "can't write PATH: REASON" for the current errno.
std::string writeErrorText(const std::string& path);

}  // namespace pq
