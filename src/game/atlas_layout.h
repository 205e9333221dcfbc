// Where every picture lies in the sprite atlas "all.bmp". The one layout the
// game cuts its sprites from, the atlas generator draws into and the asset
// tests check: change a region here and all three follow.
//
// Plain constexpr data with no dependency, so the Qt-based generator and the
// tests include it as well as the game core. Coordinates are atlas pixels,
// top row first; right and bottom are exclusive.
#pragma once

namespace klAtlas {

struct Rect {
    int left;
    int top;
    int right;
    int bottom;

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
};

inline constexpr int kWidth = 400;
inline constexpr int kHeight = 1432;

// The character, 100 x 160: standing with the bottle, raising the empty one,
// and a 3 x 3 grid of poses below them, one row per drinking pace.
inline constexpr Rect kStandby{0, 0, 100, 160};
inline constexpr Rect kFinish{100, 0, 200, 160};
inline constexpr int kPaces = 3;
inline constexpr int kPoseColumns = 3;  // bottle at the mouth, drinking, spewing
inline constexpr int kPoseWidth = 100;
inline constexpr int kPoseHeight = 160;
constexpr Rect pose(int pace, int column)
{
    const int left = column * kPoseWidth;
    const int top = kStandby.bottom + pace * kPoseHeight;
    return {left, top, left + kPoseWidth, top + kPoseHeight};
}

// The breath burst in two colours behind the small face that sits in front of it.
inline constexpr Rect kBurstYellow{200, 0, 275, 60};
inline constexpr Rect kBurstRed{275, 0, 350, 60};
inline constexpr Rect kMiniFace{200, 60, 240, 92};

// The empty bottle is drawn over the full one from its top down to a level
// line, so the two pictures differ only in the drink: from kLiquidTop rows
// below the top (a full bottle) to kLiquidBottom (the last level shown).
inline constexpr Rect kBottleFull{300, 160, 350, 260};
inline constexpr Rect kBottleEmpty{350, 160, 400, 260};
inline constexpr int kLiquidTop = 28;
inline constexpr int kLiquidBottom = 93;

inline constexpr Rect kPointer{300, 624, 316, 640};
inline constexpr Rect kPointerPressed{316, 624, 332, 640};

// Full game-area pictures: every pixel opaque.
inline constexpr Rect kPlayBackground{0, 640, 400, 940};
inline constexpr Rect kTitle{0, 940, 400, 1240};

// Timer lettering: digit d of each size at x = width * d.
inline constexpr int kBigDigitWidth = 33;
inline constexpr int kSmallDigitWidth = 26;
constexpr Rect bigDigit(int digit)
{
    return {digit * kBigDigitWidth, 1240, (digit + 1) * kBigDigitWidth, 1277};
}
constexpr Rect smallDigit(int digit)
{
    return {digit * kSmallDigitWidth, 1277, (digit + 1) * kSmallDigitWidth, 1306};
}
inline constexpr Rect kDecimalPoint{260, 1277, 268, 1306};
inline constexpr Rect kSecUnit{268, 1277, 324, 1306};

inline constexpr Rect kReadyBanner{0, 1320, 364, 1376};
inline constexpr Rect kGoBanner{0, 1376, 364, 1432};

// Every region as one table, for the generator (which draws each by name)
// and the tests (which check that nothing is drawn outside them).
struct Region {
    const char* name;
    Rect rect;
    bool opaque;  // a background: no transparent pixel at all
};

inline constexpr Region kRegions[] = {
    {"standby", kStandby, false},
    {"finish", kFinish, false},
    {"burst yellow", kBurstYellow, false},
    {"burst red", kBurstRed, false},
    {"face", kMiniFace, false},
    {"bottle full", kBottleFull, false},
    {"bottle empty", kBottleEmpty, false},
    {"pointer", kPointer, false},
    {"pointer pressed", kPointerPressed, false},
    {"play background", kPlayBackground, true},
    {"title", kTitle, true},
    {"point", kDecimalPoint, false},
    {"sec", kSecUnit, false},
    {"ready", kReadyBanner, false},
    {"go", kGoBanner, false},
    {"pose 0 0", pose(0, 0), false},
    {"pose 0 1", pose(0, 1), false},
    {"pose 0 2", pose(0, 2), false},
    {"pose 1 0", pose(1, 0), false},
    {"pose 1 1", pose(1, 1), false},
    {"pose 1 2", pose(1, 2), false},
    {"pose 2 0", pose(2, 0), false},
    {"pose 2 1", pose(2, 1), false},
    {"pose 2 2", pose(2, 2), false},
    {"big 0", bigDigit(0), false},
    {"small 0", smallDigit(0), false},
    {"big 1", bigDigit(1), false},
    {"small 1", smallDigit(1), false},
    {"big 2", bigDigit(2), false},
    {"small 2", smallDigit(2), false},
    {"big 3", bigDigit(3), false},
    {"small 3", smallDigit(3), false},
    {"big 4", bigDigit(4), false},
    {"small 4", smallDigit(4), false},
    {"big 5", bigDigit(5), false},
    {"small 5", smallDigit(5), false},
    {"big 6", bigDigit(6), false},
    {"small 6", smallDigit(6), false},
    {"big 7", bigDigit(7), false},
    {"small 7", smallDigit(7), false},
    {"big 8", bigDigit(8), false},
    {"small 8", smallDigit(8), false},
    {"big 9", bigDigit(9), false},
    {"small 9", smallDigit(9), false},
};

}  // namespace klAtlas
