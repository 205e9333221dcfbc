/*
 * Draws an etched line inside its own widget. setLine computes two adjacent one-pixel lines in
 * widget coordinates and moves the widget onto the rectangle. paintEvent then fills the background
 * and paints both lines as rectangles.
 */
#include "dialogs/separator.h"

#include <QPainter>

CMgSeparator::CMgSeparator(QWidget* parent) : QWidget(parent) {}

void CMgSeparator::setLine(const QRect& rect)
{
    const int w = rect.width();
    const int h = rect.height();
    // Example: a 2 x 40 rectangle is vertical, c = 0, so the shadow runs at x 0 and the highlight
    // at x 1, both from y 0 to 40; a square rectangle goes horizontal.
    if (w < h) {
        const int c = (w - 1) / 2;
        shadow_ = QLine(c, 0, c, h);
        highlight_ = QLine(c + 1, 0, c + 1, h);
    } else {
        const int c = (h - 1) / 2;
        shadow_ = QLine(0, c, w, c);
        highlight_ = QLine(0, c + 1, w, c + 1);
    }
    setGeometry(rect);
}

void CMgSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    // Lines are axis-parallel; filling their rectangles leaves out the end
    // point exactly as a pen line does.
    auto draw = [&](const QLine& line, const QColor& colour) {
        // QRect(p1, p2) includes both points: a vertical line (0,0)-(0,40) gives 1 x 41, trimmed
        // to rows 0 to 39.
        const QRect r = QRect(line.p1(), line.p2()).normalized();
        painter.fillRect(line.dx() == 0 ? r.adjusted(0, 0, 0, -1) : r.adjusted(0, 0, -1, 0),
                         colour);
    };
    draw(shadow_, palette().color(QPalette::Dark));
    draw(highlight_, palette().color(QPalette::Light));
}
