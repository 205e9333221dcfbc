/*
 * Turns an atlas region's name into the drawing call for it and looks up the poses the character
 * cells need. A name nothing handles, or a pose missing from the pose file, ends the program with
 * a message instead of leaving a blank cell.
 */
#include "art.h"

#include "atlas_image.h"
#include "character.h"
#include "palette.h"

#include <cstdio>
#include <cstdlib>

namespace atlasgen {

const Pose& ArtSources::pose(const QString& name) const
{
    auto it = poses.find(name);
    if (it == poses.end()) {
        std::fprintf(stderr, "atlasgen: the pose file has no [%s]\n", qPrintable(name));
        std::exit(1);
    }
    return it->second;
}

void drawRegion(QPainter& p, const ArtSources& art, const Region& region)
{
    const QString& n = region.name;
    const Palette& pal = *art.palette;
    // This test must come before the general "pose " case: "pose 2 2" ends in " 2" and gets the
    // squashed cell, while "pose 1 0" falls through to the plain one.
    if (n.startsWith("pose ") && n.endsWith(" 2"))
        drawSquashedCharacterInCell(p, pal, art.pose(n));
    else if (n == "standby" || n == "finish" || n.startsWith("pose "))
        drawCharacterInCell(p, pal, art.pose(n));
    else if (n == "bottle full" || n == "bottle empty")
        drawBottle(p, pal, n == "bottle full");
    else if (n.startsWith("burst "))
        drawBurst(p, pal, n == "burst red");
    else if (n == "face")
        drawGaugeFace(p, art);
    else if (n.startsWith("pointer"))
        drawPointer(p, pal, n == "pointer pressed");
    else if (n.startsWith("big ") || n.startsWith("small "))
        drawDigit(p, art, n.section(' ', 1).toInt(), n.startsWith("big "));
    else if (n == "point")
        drawDecimalPoint(p, art);
    else if (n == "sec")
        drawSecUnit(p, art);
    else if (n == "ready" || n == "go")
        drawBanner(p, art, n == "go");
    else if (n == "play background")
        drawPlayBackground(p, art);
    else if (n == "title")
        drawTitle(p, art);
    else {
        std::fprintf(stderr, "atlasgen: nothing draws region %s\n", qPrintable(n));
        std::exit(1);
    }
}

}  // namespace atlasgen
