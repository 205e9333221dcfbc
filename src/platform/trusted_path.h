// Where a path leads when only trusted links are followed.
//
// A program writing files for its user must not be steered elsewhere by a
// link that someone else planted on the way, above all in shared folders
// such as /tmp (the kernel guards only sticky folders, and only when its
// protected_symlinks switch is on). The path is walked one name at a time
// without letting the kernel follow links: a link is followed only when it
// belongs to the user or to root, and every step goes on from the folder
// already open, so a name swapped for a link after it was looked at is never
// followed either.
//
// The kernel's own links in /proc (/dev/stdout leads to /proc/self/fd/1)
// name files this process holds open; they are left for the kernel to follow.
#pragma once
#include <sys/stat.h>

#include <string>

#include "platform/unique_fd.h"

namespace pq {

struct PathEnd {
    UniqueFd folder;           // the folder holding `name`, open for reading
    std::string name;          // the last name of the path ("." for a folder itself)
    bool exists = false;       // `name` is there; `st` then tells what it is
    struct stat st {};         // never a link's own: links are followed or refused
    bool throughLink = false;  // `name` came from a link's text
    bool kernelLink = false;   // `name` is a link in /proc: open it following the link
};

// Walks `path` (relative to the working folder unless it starts with '/') to
// its last name, which need not exist. False with `error` saying why not: a
// link of another user on the way, a folder missing or not a folder, a loop.
bool walkTrustedPath(const std::string& path, PathEnd& end, std::string& error);

}  // namespace pq
