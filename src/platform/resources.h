// The program's embedded resources, found by type and numeric id or by name.
// Resources are read-only bytes that stay valid for the life of the process;
// they are registered at start-up by the code that embeds them (see
// resources/CMakeLists.txt for the pack) or by tests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace pq {

// Raw-data resources ("RCDATA" in the resource scripts the game came from).
inline constexpr std::string_view kResourceTypeRaw = "RCDATA";

using ResourceBytes = std::span<const uint8_t>;

// Registers bytes under (type, id) or (type, name), replacing an earlier
// registration of the same key. The bytes are not copied: they must outlive
// every lookup. Types and names compare without regard to ASCII case.
void registerResource(std::string_view type, uint32_t id, ResourceBytes bytes);
void registerResource(std::string_view type, std::string_view name, ResourceBytes bytes);

// Forgets a registration; nothing happens when there is none.
void unregisterResource(std::string_view type, uint32_t id);
void unregisterResource(std::string_view type, std::string_view name);

// The registered bytes; nothing when no such resource exists.
std::optional<ResourceBytes> findResource(std::string_view type, uint32_t id);
std::optional<ResourceBytes> findResource(std::string_view type, std::string_view name);

}  // namespace pq
