// The player's options: sound, volume, window scale, full screen and the
// opening. They live in the profile beside the player record, in a section
// of their own, so the record's value stays exactly as it was; a profile
// without the section gives the defaults, which change nothing of the game.
//
// Reading is forgiving: each value that is missing or is not one this
// program writes takes its default, the others keep what is stored. Writing
// stores all five through the profile store's checked save.
#pragma once
#include "platform/profile_store.h"

inline constexpr char kMgOptionsSection[] = "options";
inline constexpr int kMgVolumeStep = 10;  // eleven steps: 0, 10 ... 100 %
inline constexpr int kMgMaxScale = 3;

struct MgOptions {
    bool sound = true;
    int volume = 100;  // percent, a multiple of kMgVolumeStep
    int scale = 1;     // the window's whole-number enlargement, 1 to kMgMaxScale
    bool fullScreen = false;
    bool opening = true;  // the transition and the fly-in at start

    bool operator==(const MgOptions&) const = default;
};

// The stored options; every value that is missing or bad takes its default.
MgOptions MgLoadOptions(pq::ProfileStore& store);

// Writes the values one by one; false at the first that could not be stored
// (it and those after it keep what was stored before).
bool MgSaveOptions(pq::ProfileStore& store, const MgOptions& options);

// The level the sound is heard at: 0 (off or volume 0) to 1 (the designed mix).
float MgOutputLevel(const MgOptions& options);

// The volume one step up or down, kept within 0 and 100.
int MgVolumeStepped(int volume, int steps);
