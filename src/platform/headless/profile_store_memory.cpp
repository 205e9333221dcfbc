/*
 * Keeps profile strings and per-file strings in two ordered maps keyed by file, section and name,
 * with profile keys using an empty file part. A write counts only when it stores; while writes are
 * set to fail, nothing is stored and the count stays.
 */
#include "platform/headless/profile_store_memory.h"

#include <iterator>

namespace pq {

namespace {

// Answers a copy of the value or nullopt, so a stored empty string stays distinct from a missing
// one.
template<class Map, class Key> std::optional<std::string> lookup(const Map& map, const Key& key)
{
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::optional<std::string> MemoryProfileStore::readProfileString(std::string_view section,
                                                                 std::string_view name)
{
    return lookup(profile_, Key{"", std::string(section), std::string(name)});
}

bool MemoryProfileStore::writeProfileString(std::string_view section, std::string_view name,
                                            std::string_view value)
{
    if (writesFail_) return false;
    ++writeCount_;
    profile_[Key{"", std::string(section), std::string(name)}] = std::string(value);
    return true;
}

std::optional<std::string> MemoryProfileStore::readFileString(std::string_view file,
                                                              std::string_view section,
                                                              std::string_view name)
{
    return lookup(files_, Key{std::string(file), std::string(section), std::string(name)});
}

bool MemoryProfileStore::writeFileString(std::string_view file, std::string_view section,
                                         std::string_view name, std::string_view value)
{
    if (writesFail_) return false;
    ++writeCount_;
    files_[Key{std::string(file), std::string(section), std::string(name)}] = std::string(value);
    return true;
}

void MemoryProfileStore::removeFile(std::string_view file)
{
    // erase hands back the next iterator, so each step either removes the entry or moves past it;
    // every section of that file goes.
    for (auto it = files_.begin(); it != files_.end();)
        it = std::get<0>(it->first) == file ? files_.erase(it) : std::next(it);
}

}  // namespace pq
