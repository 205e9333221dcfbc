#pragma once
// The game's hero: a cheerful kid in a festival headband chugging a bottle of
// orange soda. Drawn facing right in a 100 x 160 frame (feet near the bottom
// edge); callers scale the painter for bigger or smaller copies.

#include "pose.h"

#include <QPainter>

namespace atlasgen {

class Palette;

void drawCharacter(QPainter& p, const Palette& pal, const Pose& pose);

// The character fitted into its 100 x 160 atlas cell with a margin on every
// side. The squashed form is for the spewing poses, which the failure picture
// stretches to twice their width: drawn a little wider than the figure and
// stored at half its width, so the stretch shows a deliberate comic squash
// with whole ink lines rather than doubled pixels.
void drawCharacterInCell(QPainter& p, const Palette& pal, const Pose& pose);
void drawSquashedCharacterInCell(QPainter& p, const Palette& pal, const Pose& pose);

// Only the head, centred on the origin (radius 24 before any scaling), for
// close-ups such as the breath gauge face.
void drawHeadCloseUp(QPainter& p, const Palette& pal, const Pose& pose);

// The small bottle the character holds: opening at the origin, base along +x.
// `level` 0..1 of drink, its surface kept level in screen space.
void drawHeldBottle(QPainter& p, const Palette& pal, QPointF opening, double tilt, double level);

}  // namespace atlasgen
