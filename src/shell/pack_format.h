// The resource pack's byte layout, shared by the pack object, the pack
// builder and the tools. Little-endian, no alignment, no padding:
//
//   u32 magic, u32 count N,
//   N x { u32 marker, u32 name length L, u32 data size S, L name bytes },
//   the data of entry 0, 1, ... N-1 back to back.
//
// The format carries no total length; every reader here keeps each read
// inside the bytes it was given and treats a count, name length or size that
// runs past their end as a corrupt pack.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources.h"

inline constexpr uint32_t kPackMagic = 0x54549022;
inline constexpr uint32_t kPackEntryMarker = 0x98982133;
inline constexpr std::string_view kPackResourceType = "PACK_DATA";
inline constexpr uint32_t kPackResourceId = 999;

// Offsets of the fixed fields.
inline constexpr size_t kPackCountOffset = 4;
inline constexpr size_t kPackDirectoryOffset = 8;
inline constexpr size_t kPackEntryHeaderSize = 12;

uint32_t mgReadLittleEndian32(const uint8_t* p);

// Checks the magic, then walks the directory entry by entry: checks the
// marker and that the header and name lie inside the bytes, then calls
// visit(name, size). Stops with false at the first bad entry or when visit
// returns false. On success *dataStart is the offset of entry 0's data.
using MgPackEntryVisitor = std::function<bool(std::string_view name, uint32_t size)>;
bool mgWalkPackDirectory(pq::ResourceBytes pack, const MgPackEntryVisitor& visit,
                         size_t* dataStart);

struct MgPackEntryInfo {
    std::string name;
    size_t offset = 0;  // of the entry's data, from the start of the pack
    uint32_t size = 0;
};

// The whole directory with data offsets; nothing when the pack is corrupt.
std::optional<std::vector<MgPackEntryInfo>> mgReadPackDirectory(pq::ResourceBytes pack);

struct MgPackFile {
    std::string name;
    std::vector<uint8_t> data;
};

// Lays the files out as a pack, in the order given.
std::vector<uint8_t> mgBuildPack(const std::vector<MgPackFile>& files);
