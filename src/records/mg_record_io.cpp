/*
 * Moves the player record between memory and one MgEncode'd profile value, and keeps its identity
 * stamp in step with the stamp file. A load that decodes writes the record's stamp out to the
 * file. A failed load takes the stamp from the file, or a new one, and then resets everything
 * else.
 */
#include "records/mg_record_io.h"

#include <cstring>

#include "records/mg_codec.h"
#include "records/mg_stamp.h"

void MgApplyDefaults(MgInfo& record, pq::WorkAreaSize workArea)
{
    // The memset below wipes the stamp with the rest, so it is kept aside and put back.
    const uint32_t stampTick = record.stampTick;
    const uint32_t stampTime = record.stampTime;
    // Zeroing the whole record also empties every score row.
    std::memset(&record, 0, sizeof record);
    record.stampTick = stampTick;
    record.stampTime = stampTime;
    // For a work area 1920 wide: (1920 - 406) / 2 = 757.
    record.windowX = (workArea.width - kMgDefaultFrameWidth) / 2;
    record.windowY = (workArea.height - kMgDefaultFrameHeight) / 2;
    // sizeof counts the terminator, so the name is copied with its closing zero.
    std::memcpy(record.playerName, kMgDefaultPlayerName, sizeof kMgDefaultPlayerName);
}

bool MgLoadRecord(pq::ProfileStore& store, std::string_view productCode, pq::WorkAreaSize workArea,
                  MgInfo& record)
{
    const std::optional<std::string> text = store.readProfileString(kMgProfileSection, productCode);
    if (text && MgDecodedLength(*text) == kMgInfoSize &&
        MgDecode(*text, reinterpret_cast<uint8_t*>(&record), kMgInfoSize)) {
        // Rebuilds the stamp file from the record in case the file was lost.
        MgWriteStamp(store, productCode, record);
        return true;
    }
    MgReadStamp(store, productCode, record);
    // MgApplyDefaults keeps the stamp fields, so the stamp MgReadStamp has just set survives.
    MgApplyDefaults(record, workArea);
    return false;
}

bool MgSaveRecord(pq::ProfileStore& store, std::string_view productCode, const MgInfo& record)
{
    const std::string text = MgEncode(reinterpret_cast<const uint8_t*>(&record), kMgInfoSize);
    return store.writeProfileString(kMgProfileSection, productCode, text);
}
