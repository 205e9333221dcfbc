// Dialog units to pixels, as a desktop dialog manager computes them: each
// coordinate and each size is scaled on its own, rounding to the nearest
// pixel.
#pragma once

struct MgDialogBaseUnits {
    int x = 0;  // average width of the Latin letters a-z A-Z, rounded
    int y = 0;  // height of the dialog font
};

struct MgPixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const MgPixelRect&) const = default;
};

// value * numerator / denominator rounded half away from zero.
constexpr int mgMulDiv(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

constexpr int mgDialogUnitsToPixelsX(int du, MgDialogBaseUnits base)
{
    return mgMulDiv(du, base.x, 4);
}
constexpr int mgDialogUnitsToPixelsY(int du, MgDialogBaseUnits base)
{
    return mgMulDiv(du, base.y, 8);
}

constexpr MgPixelRect mgDialogRect(int x, int y, int width, int height, MgDialogBaseUnits base)
{
    return {mgDialogUnitsToPixelsX(x, base), mgDialogUnitsToPixelsY(y, base),
            mgDialogUnitsToPixelsX(width, base), mgDialogUnitsToPixelsY(height, base)};
}

// The horizontal base unit from the width of "A...Za...z" in pixels.
constexpr int mgBaseUnitFromLetters(int lettersWidth) { return (lettersWidth / 26 + 1) / 2; }
