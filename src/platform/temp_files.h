// Temporary files in the user's temporary directory.
//
// A name is never reserved by creating a file, deleting it and creating it
// again later: in a shared directory another local user could plant a link
// under the freed name in between. Files are made by exclusive creation
// (owner-only permissions, never through a link) and stay in place until
// their data are written.
//
// Names are prefix + the creating process's id + '-' + a random suffix, so a
// later start can tell the leftovers of a process that died (a hard kill, a
// crash) from the files of one that still runs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace pq {

// Longest path the temporary files may have: the game hands their names to
// loaders that keep names of at most 259 characters.
inline constexpr size_t kTempPathMax = 259;

// The user's temporary directory (TMPDIR, else /tmp) ending in '/'; empty
// when it is unusable (TMPDIR set to something too long to hold our names).
std::string tempDirectory();

// Creates a new empty file in dir (which ends in '/') named prefix + pid +
// '-' + a unique suffix, exclusively, owner-only, and returns its full path.
// Empty on failure, with errno telling why (ENAMETOOLONG when the path would
// be longer than kTempPathMax).
std::string createTempFile(const std::string& dir, const char* prefix);

// Creates a new file `dir` + `stem` + a random suffix exclusively (O_EXCL,
// O_NOFOLLOW, mode 0600) for writing and reading back; returns its descriptor and sets `path`,
// or -1 with errno set.
int createExclusiveFile(const std::string& dir, const std::string& stem, std::string& path);
// The same in the open folder `dirFd`: `name` is set to `stem` + the suffix.
int createExclusiveFileAt(int dirFd, const std::string& stem, std::string& name);

// Replaces the contents of an existing regular file made by createTempFile.
// Refuses to create a file or follow a link. True when all bytes were
// written; false with errno set otherwise.
bool overwriteFile(const std::string& path, const uint8_t* data, size_t size);

// Writes every byte to the descriptor, retrying short writes; false with
// errno set on the first failure.
bool writeAll(int fd, const uint8_t* data, size_t size);

// Deletes a file; false when it could not be deleted (or did not exist).
bool removeFile(const std::string& path);

// Removes the files prefix + pid + '-' + suffix in dir that this user's
// processes left behind when they ended without cleaning up: only regular
// files (links are not followed), owned by the calling user, of a process
// id that is not ours and no longer runs. Returns how many were removed.
int removeDeadProcessFiles(const std::string& dir, const char* prefix);

}  // namespace pq
