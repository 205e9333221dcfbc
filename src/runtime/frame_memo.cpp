// What the frame clock's last draw composed. A step that changed nothing the
// picture is made of (the visible sprites, their pictures, the back surface
// as that draw left it) skips composing it again: drawing the same list with
// the same pictures over its own result gives that result, so the skip never
// changes a pixel. Title and pause screens then cost no drawing at all.
#include <vector>

#include "runtime/runtime_local.h"

namespace {

struct DrawnSprite {
    const pq::Surface* picture;
    uint64_t pictureVersion;
    int x, y, right, bottom;
    int srcLeft, srcTop, srcRight, srcBottom;
    uint8_t scaled;

    bool operator==(const DrawnSprite&) const = default;
};

// Lives from one start() to the next; klFrameMemoForget wipes it.
struct FrameMemo {
    std::vector<DrawnSprite> sprites;  // the visible ones, in drawing order
    const pq::Surface* back = nullptr;
    uint64_t backVersion = 0;
    bool valid = false;
};
FrameMemo memo;

DrawnSprite drawnOf(const klSprite& s)
{
    const pq::Surface* picture =
        s.object >= 0 && s.object < klObjectCount ? klObjectTable[s.object].surface.get() : nullptr;
    return DrawnSprite{picture,    picture ? picture->version() : 0,
                       s.x,        s.y,
                       s.right,    s.bottom,
                       s.srcLeft,  s.srcTop,
                       s.srcRight, s.srcBottom,
                       s.scaled};
}

template<class Visit> void forEachVisible(Visit&& visit)
{
    for (klSprite* s = klSpriteHead ? klSpriteHead->next : nullptr; s; s = s->next)
        if (s->visible) visit(*s);
}

bool sameAsLastDraw()
{
    const pq::Surface* back = klDrawBackSurface();
    if (!memo.valid || !back || back != memo.back || back->version() != memo.backVersion)
        return false;
    size_t i = 0;
    bool same = true;
    forEachVisible([&](const klSprite& s) {
        same = same && i < memo.sprites.size() && memo.sprites[i] == drawnOf(s);
        ++i;
    });
    return same && i == memo.sprites.size();
}

void remember()
{
    memo.sprites.clear();
    forEachVisible([](const klSprite& s) { memo.sprites.push_back(drawnOf(s)); });
    memo.back = klDrawBackSurface();
    memo.backVersion = memo.back ? memo.back->version() : 0;
    memo.valid = memo.back != nullptr;
}

}  // namespace

void klDrawSpritesIfChanged()
{
    if (sameAsLastDraw()) return;
    klSpriteDrawAll();
    remember();
}

void klFrameMemoForget() { memo = FrameMemo{}; }
