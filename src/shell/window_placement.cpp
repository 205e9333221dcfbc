/*
 * Picks the frame's top-left corner. In each area that can hold the whole window, the stored
 * corner is clamped inside that area, and the candidate nearest the stored corner wins; when no
 * area can hold it, the window is centred on the first area.
 */
#include "shell/window_placement.h"

#include <algorithm>
#include <limits>

namespace {

// The nearest top-left inside `area` for a window of `size` that fits it.
QPoint clampInto(QPoint at, QSize size, const QRect& area)
{
    // Areas that reach this point are at least the window's size, so each low bound stays at or
    // below its high bound.
    return {std::clamp(at.x(), area.left(), area.left() + area.width() - size.width()),
            std::clamp(at.y(), area.top(), area.top() + area.height() - size.height())};
}

long long squaredDistance(QPoint a, QPoint b)
{
    const long long dx = a.x() - b.x();
    const long long dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

}  // namespace

QPoint mgPlaceWindow(const QRect& window, const QList<QRect>& areas)
{
    const QPoint stored = window.topLeft();
    QPoint best = stored;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (const QRect& area : areas) {
        if (area.width() < window.width() || area.height() < window.height()) continue;
        const QPoint candidate = clampInto(stored, window.size(), area);
        const long long distance = squaredDistance(candidate, stored);
        // Strictly less: a tie keeps the earlier area, so the primary wins.
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    // An empty list gives the stored corner back.
    if (bestDistance != std::numeric_limits<long long>::max() || areas.isEmpty()) return best;
    const QRect& primary = areas.front();
    return {primary.left() + (primary.width() - window.width()) / 2,
            primary.top() + (primary.height() - window.height()) / 2};
}
