/*
 * Draws the character from a Pose: a body leaning about the hips, a head tilting about the neck,
 * one free arm, and a near arm holding a small bottle. The bottle sits either at the mouth or at a
 * free hand position. frameFor builds the two transforms once per picture, and the torso, head and
 * free-arm points are given for an upright figure and mapped through them, while the legs are
 * never transformed. The order of drawing sets the overlaps: free arm, legs, torso, head, then
 * near arm, bottle and fist, then sweat, steam, spray and sparkles. drawHeadCloseUp reuses the
 * head alone, with up to two sweat drops.
 */
#include "character.h"

#include "draw_kit.h"
#include "palette.h"

#include <QTransform>

#include <cmath>

namespace atlasgen {
namespace {

// Frame geometry (upright figure): hips, neck and head centre.
const QPointF kHip(46, 118);
// The head's tilt pivots about this point, and the body's lean pivots about kHip.
const QPointF kNeck(48, 82);
const QPointF kHeadCentre(50, 57);
constexpr double kHeadRadius = 24;
const QPointF kNearShoulder(58, 89);
const QPointF kFarShoulder(37, 89);
// kMouth is given in head coordinates, so it follows both the lean and the tilt once drawCharacter
// maps it through the head transform.
const QPointF kMouth(17, 11);  // in head coordinates
constexpr double kUpperArm = 17, kForearm = 17, kArmWidth = 6.5;
// drawCharacter uses this distance between the bottle's opening and the fist in both directions:
// from the mouth out to the hand, or from the hand back to the opening.
constexpr double kBottleGrip = 19;  // distance from the opening to the hand

struct Frame {
    QTransform body;  // lean about the hips
    QTransform head;  // head coordinates (origin at its centre) to the frame
};

// Both rotations use the negated angle, so with y pointing down a positive lean or head value
// turns the part counter-clockwise on screen. In Qt's order of composition the head matrix first
// offsets to the head centre, then tilts about the neck, then applies the body lean, so the head
// follows the torso.
Frame frameFor(const Pose& pose)
{
    Frame f;
    f.body.translate(kHip.x(), kHip.y());
    f.body.rotate(-pose.lean);
    f.body.translate(-kHip.x(), -kHip.y());
    QTransform head;
    head.translate(kHeadCentre.x(), kHeadCentre.y());
    QTransform tilt;
    tilt.translate(kNeck.x(), kNeck.y());
    tilt.rotate(-pose.head);
    tilt.translate(-kNeck.x(), -kNeck.y());
    f.head = head * tilt * f.body;
    return f;
}

// Elbow of a two-bone arm, bending outwards (below the shoulder-hand line).
QPointF elbowFor(QPointF shoulder, QPointF hand, double bendSign)
{
    // Finds the elbow by intersecting two circles: `along` is how far the elbow's foot lies from
    // the shoulder along the shoulder-hand line, and `out` is how far the elbow sits off that
    // line. When the reach is longer than both bones together, each bone is stretched to half the
    // distance plus 0.5 so the circles still meet. For example, a reach of 40 gives bones of 20.5,
    // along 20, and out sqrt(420.25 - 400) = 4.5.
    const QPointF d = hand - shoulder;
    const double len = std::hypot(d.x(), d.y());
    const double a = std::max(kUpperArm, len / 2 + 0.5), b = std::max(kForearm, len / 2 + 0.5);
    const double along = (a * a - b * b + len * len) / (2 * len);
    const double out = std::sqrt(std::max(0.0, a * a - along * along));
    // n is u turned a quarter turn, with its side chosen by bendSign.
    const QPointF u = d / len, n(-u.y() * bendSign, u.x() * bendSign);
    return shoulder + u * along + n * out;
}

void drawArm(QPainter& p, const Palette& pal, QPointF shoulder, QPointF elbow, QPointF hand,
             bool sleeveFront)
{
    const QColor ink = pal.c("ink", 0);
    limb(p, {shoulder, elbow, hand}, kArmWidth, pal.c("skin", 9), ink);
    // The sleeve covers the first 55% of the upper arm and is drawn wider than the bare arm, using
    // shirt step 8 for the near arm and step 6 for the far arm.
    const QPointF sleeveEnd = shoulder + (elbow - shoulder) * 0.55;
    limb(p, {shoulder, sleeveEnd}, kArmWidth + 3.5,
         sleeveFront ? pal.c("shirt", 8) : pal.c("shirt", 6), ink);
}

void drawFist(QPainter& p, const Palette& pal, QPointF at, double radius = 4.6)
{
    // A fist is a skin-coloured disc with a knuckle crease across its upper part.
    outlined(p, ellipseAt(at, radius, radius), pal.c("skin", 9), pal.c("ink", 0));
    line(p, at + QPointF(-1.5, -1.2), at + QPointF(1.8, -1.2), 0.9, pal.c("skin", 4));
}

void drawOpenHand(QPainter& p, const Palette& pal, QPointF at, double angle, bool vSign)
{
    const QColor ink = pal.c("ink", 0), skin = pal.c("skin", 9);
    const double spread = vSign ? 16 : 26;
    const int fingers = vSign ? 2 : 4;
    for (int i = 0; i < fingers; ++i) {
        // Fingers fan evenly across `spread` degrees, centred on `angle`. Four fingers over 26
        // degrees are spaced about 8.7 apart, and the V sign's two fingers sit 8 degrees either
        // side.
        const double a = angle - spread / 2 + spread * i / std::max(1, fingers - 1);
        limb(p, {at, at + unit(a) * 7.5}, 2.6, skin, ink, 1.2);
    }
    outlined(p, ellipseAt(at, 4.2, 4.2), skin, ink);
}

void drawLegs(QPainter& p, const Palette& pal)
{
    const QColor ink = pal.c("ink", 0);
    // The legs are fixed in frame coordinates and ignore the lean. The far limbs use a different
    // skin and shoe step from the near ones.
    const QPointF farHip(39, 116), nearHip(53, 116);
    const QPointF farFoot(36, 149), nearFoot(58, 149);
    limb(p, {farHip, farFoot}, 7.5, pal.c("skin", 7), ink);
    limb(p, {nearHip, nearFoot}, 7.5, pal.c("skin", 9), ink);
    // white socks
    limb(p, {farFoot + QPointF(0.3, -6), farFoot}, 8, pal.c("grey", 17), ink);
    limb(p, {nearFoot + QPointF(-0.6, -6), nearFoot}, 8, pal.c("grey", -1), ink);
    // sneakers, toes to the right
    auto shoe = [&](QPointF heel, QColor body) {
        QPainterPath s;
        s.moveTo(heel + QPointF(-5, 2));
        s.cubicTo(heel + QPointF(-5, -5), heel + QPointF(4, -5), heel + QPointF(6, -2));
        s.cubicTo(heel + QPointF(11, -1), heel + QPointF(13, 2), heel + QPointF(12, 5.5));
        s.lineTo(heel + QPointF(-5, 5.5));
        s.closeSubpath();
        outlined(p, s, body, ink);
        line(p, heel + QPointF(-4.5, 4.2), heel + QPointF(11.5, 4.2), 1.4, pal.c("grey", -1));
    };
    shoe(farFoot + QPointF(-1, 1), pal.c("red", 8));
    shoe(nearFoot + QPointF(-1, 1), pal.c("red", 10));
    // shorts
    QPainterPath shorts;
    shorts.moveTo(31, 110);
    shorts.lineTo(62, 110);
    shorts.lineTo(63, 129);
    // The notch between x 48 and x 45, rising to row 124, splits the shorts into two legs.
    shorts.lineTo(48, 130);
    shorts.lineTo(46.5, 124);
    shorts.lineTo(45, 130);
    shorts.lineTo(31, 129);
    shorts.closeSubpath();
    outlined(p, shorts, pal.c("pants", 3), ink);
    line(p, QPointF(58, 113), QPointF(59, 127), 1.6, pal.c("pants", 5));
}

void drawTorso(QPainter& p, const Palette& pal)
{
    const QColor ink = pal.c("ink", 0);
    QPainterPath shirt;
    shirt.moveTo(36, 84);
    shirt.cubicTo(42, 81, 54, 81, 60, 84);
    shirt.cubicTo(64, 95, 65, 107, 63, 117);
    shirt.cubicTo(52, 120, 42, 120, 31, 117);
    shirt.cubicTo(30, 106, 31, 94, 36, 84);
    QLinearGradient shade(QPointF(31, 0), QPointF(64, 0));
    shade.setColorAt(0, pal.c("shirt", 6));
    shade.setColorAt(0.55, pal.c("shirt", 8));
    shade.setColorAt(1, pal.c("shirt", 9));
    outlined(p, shirt, shade, ink);
    // white collar trim of a festival coat, and its belt sash
    limb(p, {QPointF(41, 83), QPointF(49, 100)}, 2.6, pal.c("grey", -1), pal.c("shirt", 2), 0.6);
    limb(p, {QPointF(57, 83), QPointF(51, 100)}, 2.6, pal.c("grey", -1), pal.c("shirt", 2), 0.6);
    QPainterPath sash;
    sash.addRect(QRectF(31.5, 107, 32, 6));
    // The sash rectangle is clipped to the shirt outline, so its ends follow the curved sides.
    p.save();
    p.setClipPath(shirt);
    outlined(p, sash, pal.c("red", 9), ink, 1.2);
    p.restore();
    // emblem: a drop of soda in a white circle
    outlined(p, ellipseAt(QPointF(43, 96), 3.6, 3.6), pal.c("grey", -1), pal.c("shirt", 2), 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("drink", 7));
    p.drawEllipse(QPointF(43, 96.8), 1.8, 1.8);
}

QPainterPath headShape(const Pose& pose)
{
    // A slightly flattened circle in head coordinates. The puff mouth adds a cheek bulge, and
    // simplified merges the overlapping outlines into one.
    QPainterPath head = ellipseAt(QPointF(0, 0), kHeadRadius, kHeadRadius * 0.96);
    if (pose.mouth == "puff") head = head.united(ellipseAt(QPointF(14, 9), 11.5, 10.5));
    return head.simplified();
}

QPainterPath hairShape()
{
    // The hair is a cap ellipse with the face ellipse cut out, and the face sits forward and
    // lower, so the hair stays on the top and back.
    QPainterPath cap = ellipseAt(QPointF(-3.5, -6.5), 26, 21.5);
    const QPainterPath face = ellipseAt(QPointF(8, 6), 20, 17.5);
    QPainterPath hair = cap.subtracted(face);
    // spiky tufts over the crown and the back
    const double spikes[][3] = {{100, 30, 9}, {125, 31, 10}, {150, 30, 10},
                                {172, 28, 9}, {75, 28, 8},   {198, 25, 7}};
    // Each spike entry holds a direction in degrees, a tip length and a half-width. The tuft's
    // base spans the direction plus or minus the half-width at radius 19, and its tip lies at the
    // given length, 6 degrees further round.
    for (const auto& s : spikes) {
        QPainterPath tuft;
        tuft.moveTo(unit(s[0] - s[2]) * 19);
        tuft.lineTo(unit(s[0] + 6) * s[1]);
        tuft.lineTo(unit(s[0] + s[2]) * 19);
        tuft.closeSubpath();
        hair = hair.united(tuft);
    }
    // bangs falling over the forehead
    QPainterPath bangs;
    bangs.moveTo(-2, -17);
    bangs.lineTo(4, -6);
    bangs.lineTo(7, -14);
    bangs.lineTo(13, -5);
    bangs.lineTo(14, -13);
    bangs.lineTo(19, -8);
    bangs.lineTo(16, -19);
    bangs.closeSubpath();
    return hair.united(bangs).simplified();
}

void drawEyes(QPainter& p, const Palette& pal, const Pose& pose)
{
    const QColor ink = pal.c("ink", 0), white = pal.c("grey", -1);
    const QPointF eyes[2] = {QPointF(6, -1), QPointF(17, -2)};
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2; ++i) {
        const QPointF e = eyes[i];
        // Eye 0 sits at x 6; eye 1 sits at x 17 and is drawn at 0.9 of the size.
        const double s = i == 0 ? 1.0 : 0.9;  // far eye a little smaller
        // An eye value that matches no branch draws nothing for that eye.
        if (pose.eyes == "open" || pose.eyes == "teary") {
            const bool teary = pose.eyes == "teary";
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(e, 2.6 * s, 3.9 * s);
            p.setBrush(white);
            p.drawEllipse(e + QPointF(0.7, -1.4), 1.1 * s, 1.2 * s);
            if (teary) {
                p.drawEllipse(e + QPointF(-0.9, 1.4), 0.7, 0.7);
                p.setBrush(pal.c("glass", 11));
                p.drawEllipse(e + QPointF(0, 4.2), 2.8 * s, 1.3);
            }
        } else if (pose.eyes == "happy") {
            QPainterPath arc;
            arc.moveTo(e + QPointF(-3, 1.5));
            arc.quadTo(e + QPointF(0, -4.5), e + QPointF(3, 1.5));
            p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(arc);
        } else if (pose.eyes == "closed") {
            QPainterPath arc;
            arc.moveTo(e + QPointF(-3, -0.5));
            arc.quadTo(e + QPointF(0, 3), e + QPointF(3, -0.5));
            p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(arc);
        } else if (pose.eyes == "squeeze") {
            // The chevrons are mirrored so the two eyes point towards each other.
            const double dir = i == 0 ? 1 : -1;  // > <
            QPainterPath v;
            v.moveTo(e + QPointF(-2.6 * dir, -3));
            v.lineTo(e + QPointF(2.4 * dir, 0));
            v.lineTo(e + QPointF(-2.6 * dir, 3));
            p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(v);
        } else if (pose.eyes == "swirl") {
            outlined(p, ellipseAt(e, 4.2 * s, 4.4 * s), white, ink, 1.0);
            QPainterPath spiral;
            // Each spiral has 21 points, spreading outward from radius 0.2 to 0.2 + 3s over two
            // full turns at 36 degrees a step, and the second eye's spiral starts half a turn
            // later.
            for (int k = 0; k <= 20; ++k) {
                const double r = 0.2 + 3.0 * s * k / 20.0;
                const QPointF pt = e + unit(k * 36.0 + i * 180) * r;
                k == 0 ? spiral.moveTo(pt) : spiral.lineTo(pt);
            }
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(ink, 0.9, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(spiral);
        }
    }
}

void drawBrows(QPainter& p, const Palette& pal, const Pose& pose)
{
    if (pose.brows == "none") return;
    // A positive value raises that end, because it is subtracted from y. A brow name not listed
    // here draws the brows flat.
    double inner = 0, outer = 0;  // raise of the inner and outer ends
    if (pose.brows == "eager") {
        inner = -1.5;
        outer = 1.2;
    } else if (pose.brows == "angry") {
        inner = -2.5;
        outer = 1.8;
    } else if (pose.brows == "worried") {
        inner = 2.0;
        outer = -1.0;
    }
    const QColor c = pal.c("hair", 2);
    p.setPen(QPen(c, 1.7, Qt::SolidLine, Qt::RoundCap));
    // The inner ends face each other at x 9 and x 14, so "angry" drops them by 2.5 rows while
    // "worried" lifts them by 2.
    p.drawLine(QPointF(2.5, -8.5 - outer), QPointF(9, -8.5 - inner));
    p.drawLine(QPointF(14, -9 - inner), QPointF(20, -9 - outer));
}

void drawMouth(QPainter& p, const Palette& pal, const Pose& pose)
{
    const QColor ink = pal.c("ink", 0);
    if (pose.mouth == "smile") {
        QPainterPath m;
        m.moveTo(kMouth + QPointF(-3.5, -1));
        m.quadTo(kMouth + QPointF(0, 3), kMouth + QPointF(3.5, -1.5));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(m);
    } else if (pose.mouth == "grin") {
        QPainterPath m;
        m.moveTo(kMouth + QPointF(-4.5, -2));
        m.lineTo(kMouth + QPointF(4.5, -2.8));
        m.quadTo(kMouth + QPointF(3, 5.5), kMouth + QPointF(-1, 5));
        m.quadTo(kMouth + QPointF(-4, 3.5), kMouth + QPointF(-4.5, -2));
        outlined(p, m, pal.c("red", 3), ink, 1.3);
        p.save();
        // The clip keeps the tongue inside the mouth outline.
        p.setClipPath(m);
        p.setPen(Qt::NoPen);
        p.setBrush(pal.c("red", 11));
        p.drawEllipse(kMouth + QPointF(0, 5), 3.5, 2.6);
        p.restore();
    } else if (pose.mouth == "spew") {
        QPainterPath m = ellipseAt(kMouth + QPointF(1, 1), 4.5, 5.5);
        outlined(p, m, pal.c("red", 2), ink, 1.3);
    } else if (pose.mouth == "puff") {
        // cheeks full of soda: the bulge is in the head shape; a small highlight sells it
        p.setPen(Qt::NoPen);
        p.setBrush(pal.c("skin", 13));
        p.drawEllipse(QPointF(17, 5), 3, 2);
    }
}

void drawFlush(QPainter& p, const Palette& pal, const Pose& pose, const QPainterPath& head)
{
    p.save();
    p.setClipPath(head);
    // With flush at or below zero the overall redness is skipped, but the cheeks below are still
    // drawn. A flush of 1 gives an alpha of 0.65 at the centre and 0.25 at the edge, and the
    // centre stops rising at 1 from a flush of about 1.54.
    if (pose.flush > 0) {
        QRadialGradient red(QPointF(9, 6), 26);
        QColor strong = pal.c("flush", 4), none = strong;
        strong.setAlphaF(std::min(1.0, 0.65 * pose.flush));
        none.setAlphaF(0.25 * pose.flush);
        red.setColorAt(0, strong);
        red.setColorAt(1, none);
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawPath(head);
    }
    // rosy cheeks, always; hatched blush when strained
    p.setPen(Qt::NoPen);
    // Above a flush of 0.6 the cheeks take the stronger step 5 and gain three hatch strokes.
    p.setBrush(pal.c("flush", pose.flush > 0.6 ? 5 : 8));
    p.drawEllipse(QPointF(4, 7), 3.6, 2.2);
    p.drawEllipse(QPointF(20.5, 6), 2.6, 2.0);
    if (pose.flush > 0.6) {
        p.setPen(QPen(pal.c("flush", 2), 0.9, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i) p.drawLine(QPointF(1.5 + 2 * i, 8.5), QPointF(3 + 2 * i, 5.5));
    }
    p.restore();
}

void drawHeadband(QPainter& p, const Palette& pal, const QPainterPath& head)
{
    const QColor ink = pal.c("ink", 0);
    // knot and flapping tails at the back of the head
    for (int i = 0; i < 2; ++i) {
        QPainterPath tail;
        const QPointF root(-22, -9);
        tail.moveTo(root);
        tail.cubicTo(root + QPointF(-6, -3 + 5 * i), root + QPointF(-9, 2 + 5 * i),
                     root + QPointF(-15, 1 + 7 * i));
        tail.lineTo(root + QPointF(-13, 5 + 7 * i));
        tail.cubicTo(root + QPointF(-8, 5 + 5 * i), root + QPointF(-5, 3 + 3 * i),
                     root + QPointF(0, 4));
        tail.closeSubpath();
        outlined(p, tail, pal.c("grey", 18 - 2 * i), ink, 1.3);
    }
    QPainterPath band;
    band.moveTo(-30, -10);
    band.lineTo(30, -17);
    band.lineTo(30, -10);
    band.lineTo(-30, -3);
    band.closeSubpath();
    // The band is cut to the head ellipse grown by 1.2 pixels, so it overhangs the outline a
    // little.
    band = band.intersected(ellipseAt(QPointF(0, 0), kHeadRadius + 1.2, kHeadRadius * 0.96 + 1.2))
               .intersected(
                   head.united(ellipseAt(QPointF(0, 0), kHeadRadius + 1.2, kHeadRadius + 1.2)));
    outlined(p, band, pal.c("grey", -1), ink, 1.3);
    // red rising-sun mark on the front
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("red", 9));
    p.drawEllipse(QPointF(13, -11), 2.6, 2.6);
}

void drawHead(QPainter& p, const Palette& pal, const Pose& pose)
{
    const QColor ink = pal.c("ink", 0);
    // Layer order: skin, ear, flush, then the hair over them, the headband, and the face features
    // last so nothing covers them.
    const QPainterPath head = headShape(pose);
    QRadialGradient skin(QPointF(8, -4), 30);
    skin.setColorAt(0, pal.c("skin", 12));
    skin.setColorAt(0.7, pal.c("skin", 10));
    skin.setColorAt(1, pal.c("skin", 8));
    outlined(p, head, skin, ink);
    // ear
    outlined(p, ellipseAt(QPointF(-8, 4), 4.2, 5.6), pal.c("skin", 9), ink, 1.3);
    line(p, QPointF(-8.5, 2), QPointF(-7.5, 6), 1.0, pal.c("skin", 5));
    drawFlush(p, pal, pose, head);
    QLinearGradient hairShade(QPointF(0, -30), QPointF(0, 15));
    hairShade.setColorAt(0, pal.c("hair", 5));
    hairShade.setColorAt(1, pal.c("hair", 2));
    outlined(p, hairShape(), hairShade, ink);
    drawHeadband(p, pal, head);
    drawEyes(p, pal, pose);
    drawBrows(p, pal, pose);
    drawMouth(p, pal, pose);
    if (pose.tears) {
        p.setPen(QPen(pal.c("glass", 10), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 3), QPointF(5, 9));
        p.drawLine(QPointF(17, 2), QPointF(18, 7));
    }
}

void drawSweat(QPainter& p, const Palette& pal, QPointF centre, double angle, double size)
{
    QPainterPath drop;
    // The drop is built pointing up and then rotated by `angle` about its centre, with its tip 1.6
    // sizes from the centre.
    const QPointF tip = centre + rotated(QPointF(0, -size * 1.6), angle);
    drop.moveTo(tip);
    drop.cubicTo(centre + rotated(QPointF(size * 1.1, -size * 0.2), angle),
                 centre + rotated(QPointF(size * 1.0, size * 1.0), angle),
                 centre + rotated(QPointF(0, size), angle));
    drop.cubicTo(centre + rotated(QPointF(-size * 1.0, size * 1.0), angle),
                 centre + rotated(QPointF(-size * 1.1, -size * 0.2), angle), tip);
    outlined(p, drop, pal.c("glass", 12), pal.c("glass", 2), 1.1);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("grey", -1));
    p.drawEllipse(centre + rotated(QPointF(-size * 0.3, 0), angle), size * 0.25, size * 0.35);
}

void drawSteam(QPainter& p, const Palette& pal, QPointF at, double size)
{
    const QPainterPath puff =
        ellipseAt(at, size, size * 0.8)
            .united(ellipseAt(at + QPointF(size * 0.8, -size * 0.5), size * 0.7, size * 0.6))
            .united(ellipseAt(at + QPointF(-size * 0.8, -size * 0.3), size * 0.6, size * 0.55));
    outlined(p, puff, pal.c("grey", 18), pal.c("grey", 9), 1.1);
}

void drawDroplet(QPainter& p, const Palette& pal, QPointF at, double r, double angle)
{
    // a teardrop flying in direction `angle`, tail behind it
    QPainterPath drop;
    // `back` is the tail point, 2.4 radii behind the front, and `side` is perpendicular, widening
    // the body to 1.1 radii on each side just behind the front.
    const QPointF back = at - unit(angle) * r * 2.4;
    const QPointF side = rotated(unit(angle), 90) * r;
    drop.moveTo(back);
    drop.quadTo(at + side * 1.1 - unit(angle) * r * 0.6, at + unit(angle) * r);
    drop.quadTo(at - side * 1.1 - unit(angle) * r * 0.6, back);
    outlined(p, drop, pal.c("drink", 10), pal.c("drink", 2), 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("drink", -1));
    p.drawEllipse(at + unit(angle + 60) * r * 0.3, r * 0.35, r * 0.35);
}

void drawSpray(QPainter& p, const Palette& pal, QPointF mouth, double angle, double strength,
               uint64_t seed)
{
    // Strength scales the jet: 0 gives length 24, end half-width 5 and 5 drops, while 1 gives 48,
    // 11 and 12 drops.
    const double length = 24 + 24 * strength;
    const QPointF dir = unit(angle), side(-dir.y(), dir.x());
    const QPointF end = mouth + dir * length;
    const double endWidth = 5 + 6 * strength;
    QPainterPath jet;
    jet.moveTo(mouth + side * 2.6);
    jet.quadTo(mouth + dir * length * 0.6 + side * 3.5, end + side * endWidth);
    jet.quadTo(end + dir * 7, end - side * endWidth);
    jet.quadTo(mouth + dir * length * 0.6 - side * 3.5, mouth - side * 2.6);
    jet.closeSubpath();
    QLinearGradient fill(mouth, end);
    fill.setColorAt(0, pal.c("drink", 9));
    fill.setColorAt(1, pal.c("drink", 12));
    outlined(p, jet, fill, pal.c("drink", 2), 1.3);
    line(p, mouth + dir * 5 + side * 0.8, mouth + dir * length * 0.85 + side * endWidth * 0.35, 1.6,
         pal.c("drink", -1));

    // the fountain breaks up into drops fanning out and falling back
    Rng rng(seed);
    const int drops = 5 + int(7 * strength);
    for (int i = 0; i < drops; ++i) {
        // Each drop gets an even slot across -70 to +70 degrees, jittered within the middle of
        // that slot, so drops never bunch; with 5 drops each slot is 28 degrees wide.
        const double spread = -70 + 140.0 * (i + rng.range(0.2, 0.8)) / drops;
        const double flight = rng.range(6, 10 + 10 * strength);
        const double a = angle + spread;
        QPointF at = end + unit(a) * flight;
        // Since y grows downward, outer drops sit lower, by up to 8 pixels at the edge of the fan.
        at.ry() += std::abs(spread) / 70.0 * rng.range(2, 8);  // outer drops already falling
        // Each drop's heading is bent back 30% of its offset towards the jet's axis.
        drawDroplet(p, pal, at, rng.range(1.4, 2.0 + 1.0 * strength), a - spread * 0.3);
    }
}

void drawGulpMarks(QPainter& p, const Palette& pal, QPointF throat)
{
    p.setPen(QPen(pal.c("ink", 2), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        QPainterPath arc;
        // The three arcs step 3.2 pixels outward from the throat, each one pixel taller at both
        // ends than the last.
        const QPointF c = throat + QPointF(3 + 3.2 * i, 0);
        arc.moveTo(c + QPointF(0, -3 - i));
        arc.quadTo(c + QPointF(2, 0), c + QPointF(0, 3 + i));
        p.drawPath(arc);
    }
}

void drawShakeLines(QPainter& p, const Palette& pal, int amount)
{
    p.setPen(QPen(pal.c("ink", 3), 1.2, Qt::SolidLine, Qt::RoundCap));
    // Draws amount + 1 pairs of strokes, 9 rows apart, each pair 2 pixels further out on both
    // sides of the figure.
    for (int i = 0; i < amount + 1; ++i) {
        const double y = 92 + 9 * i;
        p.drawLine(QPointF(22 - 2 * i, y), QPointF(17 - 2 * i, y + 3));
        p.drawLine(QPointF(73 + 2 * i, y + 14), QPointF(78 + 2 * i, y + 17));
    }
}

void drawSparkle(QPainter& p, const Palette& pal, QPointF at, double size)
{
    const QPainterPath star = jaggedStar(at, size, size, 0.28, 4, 90, nullptr, 0);
    outlined(p, star, pal.c("yellow", 15), pal.c("yellow", 6), 1.0);
}

void drawFreeArm(QPainter& p, const Palette& pal, const Pose& pose, const QTransform& body)
{
    struct ArmShape {
        QPointF elbow, hand;
        double handAngle;
        int kind;
    };  // kind 0 fist, 1 open, 2 V
    // The default arm hangs down, and any arm name not listed keeps it. The points are given for
    // the upright figure and mapped through the lean below.
    ArmShape a{QPointF(23, 102), QPointF(33, 114), 0, 0};
    if (pose.arm == "fist")
        a = {QPointF(23, 100), QPointF(27, 81), 0, 0};
    else if (pose.arm == "flail")
        a = {QPointF(21, 81), QPointF(11, 64), 120, 1};
    else if (pose.arm == "up")
        a = {QPointF(25, 72), QPointF(20, 55), 100, 1};
    else if (pose.arm == "vsign")
        a = {QPointF(23, 74), QPointF(18, 57), 95, 2};
    const QPointF shoulder = body.map(kFarShoulder), elbow = body.map(a.elbow),
                  hand = body.map(a.hand);
    drawArm(p, pal, shoulder, elbow, hand, false);
    // The hand angle is given for the upright figure, and the lean is added to it.
    const double handAngle = a.handAngle + pose.lean;
    if (a.kind == 0)
        drawFist(p, pal, hand);
    else
        drawOpenHand(p, pal, hand, handAngle, a.kind == 2);
}

}  // namespace

void drawHeldBottle(QPainter& p, const Palette& pal, QPointF opening, double tilt, double level)
{
    const QColor ink = pal.c("ink", 0);
    QPainterPath shape;  // opening at x = 0, base at x = 32
    shape.moveTo(0, -3.4);
    shape.lineTo(2, -3.4);
    shape.lineTo(2, -2.6);
    shape.lineTo(8.5, -2.6);
    shape.cubicTo(11, -2.6, 12, -6.4, 14.5, -6.4);
    shape.lineTo(30, -6.4);
    shape.quadTo(32.5, -6.4, 32.5, -4);
    shape.lineTo(32.5, 4);
    shape.quadTo(32.5, 6.4, 30, 6.4);
    shape.lineTo(14.5, 6.4);
    shape.cubicTo(12, 6.4, 11, 2.6, 8.5, 2.6);
    shape.lineTo(2, 2.6);
    shape.lineTo(2, 3.4);
    shape.lineTo(0, 3.4);
    shape.closeSubpath();
    QTransform toFrame;
    toFrame.translate(opening.x(), opening.y());
    toFrame.rotate(-tilt);
    const QPainterPath world = toFrame.map(shape);

    p.setPen(Qt::NoPen);
    p.setBrush(pal.c("glass", 12));
    p.drawPath(world);
    if (level > 0) {
        const QRectF box = world.boundingRect();
        // `level` is the filled fraction of the rotated bottle's bounding-box height, measured up
        // from its lowest point, so the surface stays horizontal at any tilt: a level of 0.5 in a
        // box 30 tall puts the surface 15 above the bottom.
        const double surface = box.bottom() - level * box.height();
        QPainterPath below;
        // The rectangle is a pixel wider on each side and reaches one pixel below the box, so the
        // intersection covers the whole outline.
        below.addRect(QRectF(box.left() - 1, surface, box.width() + 2, box.bottom() - surface + 1));
        QLinearGradient soda(QPointF(0, surface), QPointF(0, box.bottom()));
        soda.setColorAt(0, pal.c("drink", 10));
        soda.setColorAt(1, pal.c("drink", 6));
        p.setBrush(soda);
        p.drawPath(world.intersected(below));
    }
    // The label and glints are drawn in bottle coordinates by composing toFrame onto the painter,
    // while the outline after restore uses the path already mapped.
    p.save();
    p.setTransform(toFrame, true);
    // label band and the glint along the glass
    QPainterPath label;
    label.addRect(QRectF(17, -6.4, 8, 12.8));
    p.setBrush(pal.c("red", 9));
    p.drawPath(label);
    p.setBrush(pal.c("grey", -1));
    p.drawRect(QRectF(19.8, -6.4, 2.6, 12.8));
    line(p, QPointF(3.5, -1.1), QPointF(8, -1.1), 1.0, pal.c("glass", -1));
    line(p, QPointF(15, -3.9), QPointF(29.5, -3.9), 1.5, pal.c("glass", -1));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, kInkWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(world);
}

void drawCharacter(QPainter& p, const Palette& pal, const Pose& pose)
{
    // standing a little left of centre leaves room for the bottle and the spray
    p.save();
    // Shifts the whole figure, effects included, 4 pixels left.
    p.translate(-4, 0);
    const Frame f = frameFor(pose);
    drawFreeArm(p, pal, pose, f.body);
    drawLegs(p, pal);
    p.save();
    p.setTransform(f.body, true);
    drawTorso(p, pal);
    p.restore();

    p.save();
    p.setTransform(f.head, true);
    drawHead(p, pal, pose);
    p.restore();

    const QPointF mouth = f.head.map(kMouth);
    const QPointF dir = unit(pose.tilt);
    // At the mouth the opening is fixed and the hand lies kBottleGrip along the tilt direction.
    // Otherwise pose.hand is fixed and the opening is found by stepping back along that direction.
    // Either way the two stay kBottleGrip apart.
    const QPointF hand = pose.bottleAtMouth ? mouth + dir * kBottleGrip : pose.hand;
    const QPointF opening = pose.bottleAtMouth ? mouth : hand - dir * kBottleGrip;
    const QPointF shoulder = f.body.map(kNearShoulder);
    // The bend flips with the side of the shoulder the hand is on.
    const QPointF elbow = elbowFor(shoulder, hand, hand.x() > shoulder.x() ? 1 : -1);
    drawArm(p, pal, shoulder, elbow, hand, true);
    // The bottle is drawn after the arm and before the fist, so the fist covers its middle.
    drawHeldBottle(p, pal, opening, pose.tilt, pose.level);
    drawFist(p, pal, hand, 5.0);
    if (pose.bottleAtMouth) {
        // lips closed round the bottle's neck
        p.save();
        p.setTransform(f.head, true);
        // The lips are drawn in head coordinates after the bottle, so they cover its neck at the
        // mouth.
        outlined(p, ellipseAt(kMouth + QPointF(-0.5, 0), 2.6, 3.4), pal.c("flush", 6),
                 pal.c("ink", 0), 1.2);
        p.restore();
    }

    if (pose.gulp) drawGulpMarks(p, pal, f.body.map(QPointF(56, 80)));
    if (pose.shake) drawShakeLines(p, pal, pose.shake);
    const QPointF headCentre = f.head.map(QPointF(0, 0));
    const QPointF sweatSpots[] = {QPointF(-22, -14), QPointF(24, -20), QPointF(-27, 6)};
    // At most three sweat drops, at fixed offsets from the head centre; the second one leans the
    // other way.
    for (int i = 0; i < std::min(pose.sweat, 3); ++i)
        drawSweat(p, pal, headCentre + sweatSpots[i], i == 1 ? 20 : -15, 2.8);
    for (int i = 0; i < pose.steam; ++i)
        drawSteam(p, pal, headCentre + QPointF(-12 + 24 * i, -31 + 3 * i), 5.2);
    if (pose.spray > 0)
        drawSpray(p, pal, mouth, 12 + pose.lean + pose.head, pose.spray,
                  uint64_t(pose.spray * 1000));
    if (pose.sparkle) {
        drawSparkle(p, pal, opening + QPointF(-10, -4), 4.5);
        drawSparkle(p, pal, opening + QPointF(9, 2), 3.2);
        // The third sparkle sits at a fixed spot in the frame and does not follow the bottle.
        drawSparkle(p, pal, QPointF(14, 40), 3.5);
    }
    p.restore();
}

// Draws the head alone in head coordinates at the painter's current origin, with no body, plus up
// to two sweat drops larger than those on the full figure.
void drawHeadCloseUp(QPainter& p, const Palette& pal, const Pose& pose)
{
    drawHead(p, pal, pose);
    for (int i = 0; i < std::min(pose.sweat, 2); ++i)
        drawSweat(p, pal, QPointF(i == 0 ? -22 : 24, i == 0 ? -14 : -18), i == 1 ? 20 : -15, 3.4);
}

}  // namespace atlasgen
