// The resource pack object: unpacks every entry of the embedded PACK_DATA
// resource into a temporary file of its own and answers asset lookups by file
// name with that file's path. The resource is read in place; no copy of the
// data is held in memory. Plain C++: the headless tools use it too.
#pragma once
#include <cstdint>
#include <list>
#include <string>

class CMgPack {
public:
    CMgPack() = default;
    ~CMgPack();
    CMgPack(const CMgPack&) = delete;
    CMgPack& operator=(const CMgPack&) = delete;

    // Removes the files of an earlier open and the leftovers of this user's
    // runs that died without cleaning up, then unpacks the resource with the
    // given id. True when every entry was written. On false nothing is
    // loaded, no file of this attempt is left behind and lastError() says why.
    bool open(uint32_t resourceId);

    // Why the last open failed, in one line: the resource, or the temporary
    // folder and the system's error. Empty after a successful open.
    const std::string& lastError() const { return lastError_; }

    // Path of the first entry (in pack order) whose name matches, ASCII case
    // ignored; null before a completed open or when no entry matches. The text
    // stays valid until the next clear.
    const char* pathOf(const char* name) const;

    // Deletes every temporary file (failures ignored) and forgets the entries.
    void clear();

private:
    struct Entry {
        std::string name;
        std::string path;  // the entry's temporary file
        uint32_t size = 0;
    };

    void discardEntries();
    bool fail(std::string why);

    bool loaded_ = false;
    std::string lastError_;
    std::list<Entry> entries_;  // in pack order
};
