// What the frame clock's last draw composed. A step that changed nothing the
// picture is made of (the sprites, their pictures, the back surface as that
// draw left it) skips composing it again; one that changed a few sprites
// redraws only where they were and are, every sprite clipped to those places.
// Both are exact: drawing the same list with the same pictures over its own
// result gives that result, so the pixels outside the redrawn places are
// already what a whole draw would give. Title and pause screens then cost no
// drawing at all, and a round little more than its pointer and timer.
#include <algorithm>
#include <vector>

#include "platform/dirty_rects.h"
#include "runtime/runtime_local.h"

namespace {

// A sprite as drawing sees it; every hidden sprite looks the same, since
// nothing of it is drawn.
struct DrawnSprite {
    const pq::Surface* picture = nullptr;
    uint64_t pictureVersion = 0;
    int x = 0, y = 0, right = 0, bottom = 0;
    int srcLeft = 0, srcTop = 0, srcRight = 0, srcBottom = 0;
    uint8_t scaled = 0;
    uint8_t visible = 0;

    bool operator==(const DrawnSprite&) const = default;
};

// Lives from one start() to the next; klFrameMemoForget wipes it.
struct FrameMemo {
    std::vector<DrawnSprite> sprites;  // every sprite, in list order
    std::vector<DrawnSprite> scratch;  // the current list, kept to save allocations
    const pq::Surface* back = nullptr;
    uint64_t backVersion = 0;
    bool valid = false;
};
FrameMemo memo;

DrawnSprite drawnOf(const klSprite& s)
{
    if (!s.visible) return DrawnSprite{};
    const pq::Surface* picture =
        s.object >= 0 && s.object < klObjectCount ? klObjectTable[s.object].surface.get() : nullptr;
    return DrawnSprite{picture,    picture ? picture->version() : 0,
                       s.x,        s.y,
                       s.right,    s.bottom,
                       s.srcLeft,  s.srcTop,
                       s.srcRight, s.srcBottom,
                       s.scaled,   1};
}

void snapshot(std::vector<DrawnSprite>& out)
{
    out.clear();
    for (klSprite* s = klSpriteHead ? klSpriteHead->next : nullptr; s; s = s->next)
        out.push_back(drawnOf(*s));
}

// Where a sprite may put pixels, within the game area. Generous is harmless:
// a place redrawn needlessly comes out as it was.
pq::Rect coverOf(const DrawnSprite& s)
{
    if (!s.visible) return {};
    const int64_t right = s.scaled ? int64_t{s.right} : int64_t{s.x} + s.srcRight - s.srcLeft;
    const int64_t bottom = s.scaled ? int64_t{s.bottom} : int64_t{s.y} + s.srcBottom - s.srcTop;
    auto clamp = [](int64_t v, int limit) {
        return static_cast<int>(std::clamp<int64_t>(v, 0, limit));
    };
    return {clamp(s.x, klGameWidth), clamp(s.y, klGameHeight), clamp(right, klGameWidth),
            clamp(bottom, klGameHeight)};
}

bool backAsLastDrawn(const pq::Surface* back)
{
    return memo.valid && back && back == memo.back && back->version() == memo.backVersion &&
           memo.scratch.size() == memo.sprites.size();
}

pq::DirtyRects changedPlaces()
{
    pq::DirtyRects changed;
    for (size_t i = 0; i < memo.sprites.size(); ++i) {
        if (memo.scratch[i] == memo.sprites[i]) continue;
        changed.add(coverOf(memo.sprites[i]));
        changed.add(coverOf(memo.scratch[i]));
    }
    return changed;
}

void remember(const pq::Surface* back)
{
    std::swap(memo.sprites, memo.scratch);
    memo.back = back;
    memo.backVersion = back ? back->version() : 0;
    memo.valid = back != nullptr;
}

}  // namespace

void klDrawSpritesIfChanged()
{
    const pq::Surface* back = klDrawBackSurface();
    snapshot(memo.scratch);
    if (!backAsLastDrawn(back)) {
        klSpriteDrawAll();
    } else {
        const pq::DirtyRects changed = changedPlaces();
        if (changed.empty()) return;
        for (const pq::Rect& place : changed) {
            klDrawSetClip(&place);
            klSpriteDrawAll();
        }
        klDrawSetClip(nullptr);
    }
    remember(back);
}

void klFrameMemoForget() { memo = FrameMemo{}; }
