/*
 * Reads and writes the pack layout. The walker checks every directory entry against the buffer's
 * end before it hands the entry's name and size to a visitor. The reader then gives the entries
 * their data offsets in order, and the builder writes the whole directory before all the data.
 */
#include "shell/pack_format.h"

namespace {

void appendLittleEndian32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

uint32_t mgReadLittleEndian32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool mgWalkPackDirectory(pq::ResourceBytes pack, const MgPackEntryVisitor& visit, size_t* dataStart)
{
    // The size check covers the magic and the count, both of which are read before any entry.
    if (pack.size() < kPackDirectoryOffset || mgReadLittleEndian32(pack.data()) != kPackMagic)
        return false;
    const uint32_t count = mgReadLittleEndian32(pack.data() + kPackCountOffset);
    size_t cursor = kPackDirectoryOffset;
    for (uint32_t i = 0; i < count; ++i) {
        // Subtracting from the size, rather than adding to the cursor, keeps a huge length from
        // wrapping; the cursor never passes the size here.
        if (pack.size() - cursor < kPackEntryHeaderSize) return false;
        const uint8_t* header = pack.data() + cursor;
        if (mgReadLittleEndian32(header) != kPackEntryMarker) return false;
        const uint32_t nameLength = mgReadLittleEndian32(header + 4);
        const uint32_t size = mgReadLittleEndian32(header + 8);
        cursor += kPackEntryHeaderSize;
        if (pack.size() - cursor < nameLength) return false;
        std::string_view name(reinterpret_cast<const char*>(pack.data() + cursor), nameLength);
        if (!visit(name, size)) return false;
        cursor += nameLength;
    }
    *dataStart = cursor;
    return true;
}

std::optional<std::vector<MgPackEntryInfo>> mgReadPackDirectory(pq::ResourceBytes pack)
{
    std::vector<MgPackEntryInfo> entries;
    size_t offset = 0;
    auto collect = [&](std::string_view name, uint32_t size) {
        entries.push_back(MgPackEntryInfo{std::string(name), 0, size});
        return true;
    };
    if (!mgWalkPackDirectory(pack, collect, &offset)) return std::nullopt;
    for (MgPackEntryInfo& e : entries) {
        // The data run on from the directory's end: with the directory ending at 40 and sizes 10
        // and 5, the entries start at 40 and 50. Data past the last byte mark the pack corrupt.
        if (pack.size() - offset < e.size) return std::nullopt;
        e.offset = offset;
        offset += e.size;
    }
    return entries;
}

std::vector<uint8_t> mgBuildPack(const std::vector<MgPackFile>& files)
{
    std::vector<uint8_t> out;
    appendLittleEndian32(out, kPackMagic);
    appendLittleEndian32(out, static_cast<uint32_t>(files.size()));
    for (const MgPackFile& f : files) {
        appendLittleEndian32(out, kPackEntryMarker);
        appendLittleEndian32(out, static_cast<uint32_t>(f.name.size()));
        appendLittleEndian32(out, static_cast<uint32_t>(f.data.size()));
        out.insert(out.end(), f.name.begin(), f.name.end());
    }
    for (const MgPackFile& f : files) out.insert(out.end(), f.data.begin(), f.data.end());
    return out;
}
