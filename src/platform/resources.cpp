/*
 * Keeps one process-wide list of resource keys and the spans registered under them, searched
 * linearly. Each public call maps its id or name form onto one private helper with a byName flag,
 * so ids and names of the same type are separate keys. The unused one of id and name is passed as
 * 0 or empty and is never compared. Registering replaces a matching entry in place, erasing
 * removes every match, and lookup returns the first match.
 */
#include "platform/resources.h"

#include <string>
#include <vector>

namespace pq {

namespace {

struct ResourceKey {
    std::string type;
    bool byName = false;
    uint32_t id = 0;
    std::string name;
};

struct Resource {
    ResourceKey key;
    ResourceBytes bytes;
};

// Only A to Z are folded; any other byte, including bytes of UTF-8 text, must match exactly.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool matches(const ResourceKey& k, std::string_view type, bool byName, uint32_t id,
             std::string_view name)
{
    if (k.byName != byName || !equalsIgnoringAsciiCase(k.type, type)) return false;
    // Example: type "rcdata" with id 7 matches a key registered as "RCDATA" with id 7, but not
    // "RCDATA" registered under the name "7".
    return byName ? equalsIgnoringAsciiCase(k.name, name) : k.id == id;
}

// Built on first use: embedded resources register themselves from static
// initialisers, which may run before this file's own.
std::vector<Resource>& table()
{
    static std::vector<Resource> resources;
    return resources;
}

void put(std::string_view type, bool byName, uint32_t id, std::string_view name,
         ResourceBytes bytes)
{
    // Replacing in place keeps at most one entry per key, so the first match find returns is the
    // only one.
    for (Resource& r : table()) {
        if (matches(r.key, type, byName, id, name)) {
            r.bytes = bytes;
            return;
        }
    }
    table().push_back(
        Resource{ResourceKey{std::string(type), byName, id, std::string(name)}, bytes});
}

void erase(std::string_view type, bool byName, uint32_t id, std::string_view name)
{
    std::erase_if(table(),
                  [&](const Resource& r) { return matches(r.key, type, byName, id, name); });
}

std::optional<ResourceBytes> find(std::string_view type, bool byName, uint32_t id,
                                  std::string_view name)
{
    for (const Resource& r : table())
        if (matches(r.key, type, byName, id, name)) return r.bytes;
    return std::nullopt;
}

}  // namespace

void registerResource(std::string_view type, uint32_t id, ResourceBytes bytes)
{
    put(type, false, id, {}, bytes);
}

void registerResource(std::string_view type, std::string_view name, ResourceBytes bytes)
{
    put(type, true, 0, name, bytes);
}

void unregisterResource(std::string_view type, uint32_t id) { erase(type, false, id, {}); }

void unregisterResource(std::string_view type, std::string_view name)
{
    erase(type, true, 0, name);
}

std::optional<ResourceBytes> findResource(std::string_view type, uint32_t id)
{
    return find(type, false, id, {});
}

std::optional<ResourceBytes> findResource(std::string_view type, std::string_view name)
{
    return find(type, true, 0, name);
}

}  // namespace pq
