/*
 * Keeps sprites in one doubly linked list sorted by rising priority, behind a zeroed head node
 * that is never drawn. klSpriteInit must run before klSpriteCreate. Drawing starts after the head,
 * so lower priorities are drawn first and end up underneath.
 */
#include <cstdlib>

#include "graphics/graphics.h"
#include "runtime/runtime_local.h"

// The list lives from klSpriteInit (start) to klSpriteRelease (end).
klSprite* klSpriteHead = nullptr;

int klSpriteInit()
{
    klSpriteRelease();  // a second start must not leak the previous list
    klSpriteHead = static_cast<klSprite*>(std::calloc(1, sizeof(klSprite)));
    if (!klSpriteHead) klFatal("klSpriteInit", "out of memory");
    return 1;
}

klSprite* klSpriteCreate(uint32_t priority)
{
    if (!klSpriteHead) klFatal("klSpriteCreate", "sprite list not initialised");
    klSprite* at = klSpriteHead;
    while (at->next && at->next->priority < priority) at = at->next;

    // The node is zeroed, so a new sprite stays hidden until its caller sets visible.
    auto* node = static_cast<klSprite*>(std::calloc(1, sizeof(klSprite)));
    if (!node) klFatal("klSpriteCreate", "out of memory");
    node->prev = at;
    node->next = at->next;
    if (at->next) at->next->prev = node;
    at->next = node;
    node->priority = priority;
    return node;
}

int klSpriteDrawAll()
{
    for (klSprite* s = klSpriteHead ? klSpriteHead->next : nullptr; s; s = s->next) {
        if (!s->visible) continue;
        if (s->scaled)
            klDrawObjectStretch(s->x, s->y, s->object, s->srcLeft, s->srcTop, s->srcRight,
                                s->srcBottom, s->right - s->x, s->bottom - s->y);
        else
            klDrawObject(s->x, s->y, s->object, s->srcLeft, s->srcTop, s->srcRight, s->srcBottom);
    }
    return 1;
}

void klSpriteHideAll(klSprite* anyNode)
{
    if (!anyNode) return;
    klSprite* s = anyNode;
    while (s->prev) s = s->prev;
    for (; s; s = s->next) s->visible = 0;
}

int klSpriteRelease()
{
    klSprite* s = klSpriteHead;
    while (s) {
        klSprite* next = s->next;
        std::free(s);
        s = next;
    }
    klSpriteHead = nullptr;
    return 1;
}
