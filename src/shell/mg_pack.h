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

    // Removes the files of an earlier open, then unpacks the resource with the
    // given id. True when every entry was written. On false nothing is loaded
    // and no file of this attempt is left behind.
    bool open(uint32_t resourceId);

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

    bool loaded_ = false;
    std::list<Entry> entries_;  // in pack order
};
