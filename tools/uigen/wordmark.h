#pragma once
// The maker's wordmark "MORU-PIKOTA" as outlines, shared by the bar's logo,
// the opening lettering and the about box's banner.

#include "ui_pictures.h"

#include <QPainterPath>
#include <QRectF>

namespace uigen {

struct Wordmark {
    QPainterPath moru;    // "MORU"
    QPainterPath dash;    // "-"
    QPainterPath pikota;  // "PIKOTA"
    QPainterPath all() const;
};

// The wordmark in `family` scaled to fit `box` and centred in it, its parts
// spaced by `tracking` em (0 = the font's own spacing) and drawn `stretch`
// times as tall as the font's letters.
Wordmark wordmarkIn(const QString& family, const QRectF& box, double tracking, double stretch);

}  // namespace uigen
