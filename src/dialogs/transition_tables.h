// The transition's figures, computed once from the frame's target rectangle:
// the captured square around it, 45 turning and shrinking quadrilaterals and
// 32 rectangles growing from the centre to the target. Plain arithmetic with
// the truncations the animation has always used, so it is tested exactly.
#pragma once
#include <array>
#include <cstdint>

// Left, top, right, bottom; right and bottom are one past the last pixel.
struct MgEdges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const MgEdges&) const = default;
};

struct MgPointXY {
    int x = 0;
    int y = 0;
    bool operator==(const MgPointXY&) const = default;
};

using MgQuad = std::array<MgPointXY, 4>;

struct MgTransitionTables {
    static constexpr int kQuadCount = 45;
    static constexpr int kRectCount = 32;

    MgEdges capture;                    // screen square, S x S
    MgEdges targetInSquare;             // the target in the square's coordinates
    std::array<int, 4> cornerAngles{};  // degrees
    std::array<MgQuad, kQuadCount> spinQuads{};
    std::array<MgEdges, kRectCount> growRects{};
};

// `target` in screen coordinates.
MgTransitionTables mgTransitionTables(const MgEdges& target);

// Frames of the two phases: 57 turning quads of at least 8 ms, then 40
// growing rectangles slowing from 22 ms to 5 ms.
inline constexpr int kMgSpinFrames = 57;
inline constexpr int kMgGrowFrames = 40;
uint32_t mgTransitionFrameMs(int frame);  // 0 ... 96 over both phases
