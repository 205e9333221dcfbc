/*
 * Shows a label that acts as a link. Its text colour comes from two flags, hovering_ and visited_:
 * GetTextColour picks the colour value and ApplyColour writes it into the palette's WindowText.
 * Enter, leave and move events set hovering_. A left press opens url_, or the text when url_ is
 * empty, through pq::urlOpener, and visited_ takes the result. FitToText resizes the geometry to
 * the displayed text by alignment.
 */
#include "controls/link_label.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMouseEvent>

#include "controls/colour_ref.h"
#include "controls/ui_font.h"
#include "platform/url_opener.h"

CLinkLabel::CLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent), url_(text)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = mgUiFont(9);
    font.setUnderline(true);
    setFont(font);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(text);
    // Sets the starting colour, the normal one, since neither flag is set yet.
    ApplyColour();
}

void CLinkLabel::SetURL(const QString& url, const QString& tip)
{
    url_ = url;
    // The fit uses the displayed text, not the new address.
    FitToText();
    // The default argument is a null string, so leaving it out keeps the old tooltip; an empty but
    // non-null string clears it.
    if (!tip.isNull()) setToolTip(tip);
}

void CLinkLabel::SetColours(int normal, int visited, int hover)
{
    if (normal != -1) normalColour_ = static_cast<uint32_t>(normal);
    if (visited != -1) visitedColour_ = static_cast<uint32_t>(visited);
    if (hover != -1) hoverColour_ = static_cast<uint32_t>(hover);
    ApplyColour();
    repaint();
}

uint32_t CLinkLabel::GetTextColour() const
{
    // Hover outranks visited.
    if (hovering_) return hoverColour_;
    return visited_ ? visitedColour_ : normalColour_;
}

void CLinkLabel::FitToText()
{
    if (!autoSize) return;
    QRect r = geometry();
    const QSize text = QFontMetrics(font()).size(Qt::TextSingleLine, this->text());
    if (alignment() & Qt::AlignVCenter) {
        // Shrinks equally from top and bottom: height 30 and text 16 give d=7, leaving 16; height
        // 31 gives d=7 and leaves 17.
        const int d = (r.height() - text.height()) / 2;
        r.adjust(0, d, 0, -d);
    } else {
        r.setHeight(text.height());
    }
    if (alignment() & Qt::AlignHCenter) {
        const int d = (r.width() - text.width()) / 2;
        r.adjust(d, 0, -d, 0);
    } else if (alignment() & Qt::AlignRight) {
        // Right-aligned labels keep their right edge and move the left one.
        r.setLeft(r.left() + r.width() - text.width());
    }
    setGeometry(r);
}

void CLinkLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // The link keeps its underline whatever font it is given.
    if (event->type() == QEvent::FontChange && !font().underline()) {
        QFont underlined = font();
        underlined.setUnderline(true);
        // This setFont raises another FontChange, which stops here because the underline is now
        // set.
        setFont(underlined);
    }
}

void CLinkLabel::enterEvent(QEnterEvent*) { SetHovering(true); }

void CLinkLabel::leaveEvent(QEvent*) { SetHovering(false); }

void CLinkLabel::mouseMoveEvent(QMouseEvent* event)
{
    SetHovering(rect().contains(event->position().toPoint()));
    QLabel::mouseMoveEvent(event);
}

void CLinkLabel::mousePressEvent(QMouseEvent* event)
{
    // The link opens on the press, not on the release.
    if (event->button() == Qt::LeftButton)
        OpenLink();
    else
        QLabel::mousePressEvent(event);
}

void CLinkLabel::SetHovering(bool hovering)
{
    if (hovering == hovering_) return;
    hovering_ = hovering;
    ApplyColour();
    repaint();
}

void CLinkLabel::ApplyColour()
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, QColor(mgRgbFromColourRef(GetTextColour())));
    setPalette(colours);
}

void CLinkLabel::OpenLink()
{
    const QString address = url_.isEmpty() ? text() : url_;
    // visited_ reflects the latest attempt only, so a failed open clears an earlier visit.
    visited_ = pq::urlOpener().open(address.toStdString());
    ApplyColour();
    repaint();
    if (visited_) return;
    QApplication::beep();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("エラー"),
                    QStringLiteral("リンクのオープンに失敗しました"), QMessageBox::Ok, this);
    box.exec();
}
