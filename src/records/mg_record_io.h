// Loading and saving the player record: the frame loads it once when it is
// shown and saves it once when it is destroyed.
#pragma once
#include <string_view>

#include "platform/profile_store.h"
#include "platform/work_area.h"
#include "records/mg_info.h"

// The maker's name, under which the profile named by the game's title lives.
inline constexpr char kMgProfileOrganisation[] = "MORU-PIKOTA";
inline constexpr char kMgProfileSection[] = "mgInfo";
// "あなた" in the record's Shift-JIS.
inline constexpr char kMgDefaultPlayerName[] = "\x82\xA0\x82\xC8\x82\xBD";
// The frame's outer size the default position centres in the work area.
inline constexpr int kMgDefaultFrameWidth = 406;
inline constexpr int kMgDefaultFrameHeight = 361;

// Everything but the identity stamp back to a first run's values: frame
// centred in the work area, counters 0, the default name, every row empty.
void MgApplyDefaults(MgInfo& record, pq::WorkAreaSize workArea);

// Reads the profile value named by the product code in section "mgInfo".
// When it decodes to exactly one record, the record takes it and its stamp is
// written to the stamp file; returns true. Otherwise (missing, damaged, wrong
// length) the record takes its stamp from the stamp file, or a new one, and
// the defaults; returns false.
bool MgLoadRecord(pq::ProfileStore& store, std::string_view productCode, pq::WorkAreaSize workArea,
                  MgInfo& record);

// Writes the record's 732-character text as the profile value. False when it
// could not be stored; the previous value is then still there.
bool MgSaveRecord(pq::ProfileStore& store, std::string_view productCode, const MgInfo& record);
