// Temporary files in the user's temporary directory.
//
// A name is never reserved by creating a file, deleting it and creating it
// again later: in a shared directory another local user could plant a link
// under the freed name in between. Files are made by exclusive creation
// (owner-only permissions) and stay in place until their data are written.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace pq {

// The user's temporary directory (TMPDIR, else /tmp) ending in '/'; empty
// when it is unusable (TMPDIR set to something too long).
std::string tempDirectory();

// Creates a new empty file in dir (which ends in '/') named prefix + a unique
// suffix, exclusively, and returns its full path; empty on failure.
std::string createTempFile(const std::string& dir, const char* prefix);

// Replaces the contents of an existing regular file made by createTempFile.
// Refuses to create a file or follow a link. True when all bytes were written.
bool overwriteFile(const std::string& path, const uint8_t* data, size_t size);

// Deletes a file; false when it could not be deleted (or did not exist).
bool removeFile(const std::string& path);

}  // namespace pq
