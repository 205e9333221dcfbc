// A named block of memory shared by this user's processes, one or more
// system pages long, standing in for a named shared memory block: a file of
// the user's runtime folder (owner-only, never reached through a link)
// mapped into each process. Unlike a System V segment it cannot pin memory
// after a crash; a leftover file is only data the next owner overwrites.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace pq {

class SharedBlock {
public:
    static constexpr int kClosed = 0;
    static constexpr int kCreated = 1;   // this process made the block
    static constexpr int kAttached = 2;  // the block existed already

    SharedBlock() = default;
    ~SharedBlock() { close(); }
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    // Makes the block `name` in `folder`, `pages` pages long and zero-filled,
    // with the storage for every page reserved; with `fresh`, a block already
    // there is taken over and emptied (its owner is gone) and the state is
    // kCreated, else kAttached. False on failure with errno telling why
    // (ENOSPC: the folder's file system has no room for it).
    bool create(const std::string& folder, const std::string& name, int pages, bool fresh);
    // Attaches to an existing block; false when there is none of this user.
    bool open(const std::string& folder, const std::string& name);
    // False when it was already closed.
    bool close();

    int state() const { return state_; }
    size_t size() const { return size_; }

    // The mapped bytes, mapped on first use; null when mapping fails. Only
    // for the block's maker: the mapping of a block that its maker empties
    // meanwhile faults on first touch.
    uint32_t* view();
    // Copies the first `count` words without a mapping, for a process that
    // only looks at another's block; false when the block is shorter.
    bool readWords(uint32_t* words, size_t count) const;
    void unview();

    static size_t pageSize();

private:
    bool attach(int fd, int state);

    int fd_ = -1;
    int state_ = kClosed;
    size_t size_ = 0;
    void* view_ = nullptr;
};

}  // namespace pq
