// The identity stamp's copy outside the record: one value per product code in
// a small INI file of the user's, so the stamp outlives a lost record and the
// file is rebuilt from the record when the file is lost.
#pragma once
#include <string_view>

#include "platform/profile_store.h"
#include "records/mg_info.h"

inline constexpr char kMgStampFile[] = "wconf.ini";
inline constexpr char kMgStampSection[] = "vertical settings";

// Fills the record's stampTick and stampTime from the file. When the value is
// missing or not of the form (16 characters 0-9 A-F, anything after the
// 16th ignored when the text is 17 long), makes a new stamp from the tick
// count and the calendar time and writes it to the file.
void MgReadStamp(pq::ProfileStore& store, std::string_view productCode, MgInfo& record);

// Writes the record's first 8 bytes as 16 uppercase hexadecimal characters.
// False when the file could not be written; callers may ignore it.
bool MgWriteStamp(pq::ProfileStore& store, std::string_view productCode, const MgInfo& record);
