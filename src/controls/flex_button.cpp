/*
 * Paints and drives a self-drawn button whose look comes from four flags: hovering_, inside_,
 * pressed_ and checked_. GetDrawState folds them into one of six draw states. That state picks the
 * picture, falling back to the normal one, and decides the one-pixel sunken shift and the edge.
 * Mouse events move the flags: enter or move begins the hover, press sets pressed_, and release
 * applies the mode's check rule and posts clicked. Focus, enable, hide and deactivation events end
 * the hover. Radio buttons share one vector of guarded pointers through a shared_ptr, so a
 * destroyed member reads as null.
 */
#include "controls/flex_button.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "controls/colour_ref.h"
#include "controls/ui_font.h"
#include "controls/ui_picture.h"

namespace {

// A 3-D rectangle: top and left sides in `topLeft` (the top-right and
// bottom-left corner pixels excluded), bottom and right sides in
// `bottomRight`.
void draw3dRect(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    const int x = r.left();
    const int y = r.top();
    const int w = r.width();
    const int h = r.height();
    // The top row is one pixel short and the left column one pixel short, so those corners fall to
    // bottomRight; a 4x3 rect at 0,0 gets top x 0..2, left y 0..1, right x 3 y 0..2, bottom y 2 x
    // 0..3.
    painter.fillRect(x, y, w - 1, 1, topLeft);
    painter.fillRect(x, y, 1, h - 1, topLeft);
    painter.fillRect(x + w - 1, y, 1, h, bottomRight);
    painter.fillRect(x, y + h - 1, w, 1, bottomRight);
}

}  // namespace

CFlexButton::CFlexButton(QWidget* parent, Mode mode, int controlId)
    : QWidget(parent), mode_(mode), controlId_(controlId)
{
    // Moves then arrive with no button held, which lets mouseMoveEvent begin the hover and track
    // the edge crossing.
    setMouseTracking(true);
    // Focus is given only by Press, and only when focusable is set.
    setFocusPolicy(Qt::NoFocus);
    setFont(mgUiFont(9));
}

CFlexButton::~CFlexButton() = default;

void CFlexButton::SetText(const QString& text)
{
    text_ = text;
    update();
}

void CFlexButton::setChecked(bool checked)
{
    checked_ = checked;
    update();
}

int CFlexButton::SetStateBitmap(int id, uint32_t transparent, int state)
{
    return SetStateBitmap(mgUiImage(id), transparent, state);
}

int CFlexButton::SetStateBitmap(const QImage& picture, uint32_t transparent, int state)
{
    // An out-of-range state changes nothing and reports 0.
    if (state < 0 || state >= kStateCount) return 0;
    // The old picture goes before the null check, so a missing image clears the state and
    // PictureFor then falls back to kNormal's picture.
    pictures_[state].reset();
    update();
    if (picture.isNull()) return 0;
    auto keyed = std::make_unique<CFlexPicture>();
    // The key colour is given red-low and converted to a QRgb before the pixmap is keyed; the size
    // is the source image's.
    keyed->pixmap = mgKeyedPixmap(picture, mgRgbFromColourRef(transparent));
    keyed->transparent = transparent;
    keyed->width = picture.width();
    keyed->height = picture.height();
    pictures_[state] = std::move(keyed);
    return 1;
}

void CFlexButton::SetIcon(int id) { SetIcon(mgUiImage(id)); }

void CFlexButton::SetIcon(const QImage& icon)
{
    // Every state is cleared, so each state then draws this one icon through the kNormal fallback
    // in PictureFor.
    for (auto& picture : pictures_) picture.reset();
    update();
    if (icon.isNull()) return;
    auto picture = std::make_unique<CFlexPicture>();
    picture->pixmap = QPixmap::fromImage(icon.convertToFormat(QImage::Format_ARGB32));
    picture->icon = true;
    picture->width = icon.width();
    picture->height = icon.height();
    pictures_[kNormal] = std::move(picture);
    // Forced on, so the disabled look is generated from the icon, which is the only picture.
    grayDisabled = true;
}

void CFlexButton::MakeGroup(const std::vector<CFlexButton*>& buttons)
{
    // Every member holds the same shared vector, so it lives as long as any member does; QPointer
    // entries turn null when a button is destroyed.
    auto group = std::make_shared<Group>();
    for (CFlexButton* button : buttons) {
        group->push_back(button);
        button->group_ = group;
    }
}

void CFlexButton::UncheckGroup()
{
    if (!group_) return;
    const Group& members = *group_;
    const auto self = std::find(members.begin(), members.end(), this);
    // A button missing from its own group's list clears nothing.
    if (self == members.end()) return;
    const size_t start = static_cast<size_t>(self - members.begin());
    // Visits each other member once, starting after this one and wrapping: with 4 members and this
    // at index 2, it visits 3, 0, 1. Null, push-mode and unchecked members are skipped.
    for (size_t step = 1; step < members.size(); ++step) {
        CFlexButton* other = members[(start + step) % members.size()];
        if (!other || other->mode_ == kPush || !other->checked_) continue;
        other->checked_ = false;
        other->update();
    }
}

const CFlexPicture* CFlexButton::PictureFor(int state) const
{
    // Any other state, or one without its own picture, gets kNormal's picture, which may itself be
    // null.
    if (state >= 0 && state < kStateCount && pictures_[state]) return pictures_[state].get();
    return pictures_[kNormal].get();
}

const CFlexPicture* CFlexButton::GetCurrentPicture() const
{
    const CFlexPicture* picture = PictureFor(GetDrawState());
    // Icons yield null, so callers get only keyed bitmaps.
    return picture && !picture->icon ? picture : nullptr;
}

int CFlexButton::GetDrawState() const
{
    // Disabled outranks everything. Without the hover the check state decides. A hover with the
    // pointer outside happens only after it left while pressed, since an unpressed exit ends the
    // hover.
    if (!isEnabled()) return kDisabled;
    if (!hovering_) return checked_ ? kChecked : kNormal;
    if (!inside_) return kPushedOutside;
    return pressed_ ? kPushed : kHover;
}

bool CFlexButton::IsSunken(int state) const
{
    // A checked check or radio button stays sunken whether or not the pointer is over it.
    return state == kPushed || (mode_ != kPush && checked_);
}

// ---- hover (the pointer held while it is over the button) ------------------

void CFlexButton::BeginHover()
{
    // Refusing a second begin keeps OnHoverEnter and OnHoverLeave in pairs; a disabled, hidden or
    // inactive button never starts one.
    if (hovering_ || !isEnabled() || !isVisible() || !isActiveWindow()) return;
    hovering_ = true;
    inside_ = true;
    update();
    OnHoverEnter();
}

void CFlexButton::EndHover()
{
    if (!hovering_) return;
    hovering_ = false;
    // Clearing pressed_ here makes a later release return early, so a press cut off by hide,
    // disable or deactivation never completes a click.
    pressed_ = false;
    OnHoverLeave();
    update();
}

void CFlexButton::enterEvent(QEnterEvent*) { BeginHover(); }

void CFlexButton::leaveEvent(QEvent*)
{
    // While pressed the pointer may leave and come back: the moves decide.
    if (!hovering_ || pressed_) return;
    inside_ = false;
    EndHover();
}

void CFlexButton::mouseMoveEvent(QMouseEvent* event)
{
    // A move over the button begins the hover even without an enter event, for example once its
    // window becomes active while the pointer is already there.
    const bool inside = rect().contains(event->position().toPoint());
    if (!hovering_ && inside) BeginHover();
    if (!hovering_) return;
    if (!pressed_ && !inside) {
        inside_ = false;
        EndHover();
        return;
    }
    // While pressed, crossing the edge switches between kPushed and kPushedOutside, so only that
    // crossing needs a repaint.
    if (pressed_ && inside != inside_) update();
    inside_ = inside;
}

void CFlexButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    Press();
}

void CFlexButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
    // The second press of a double click goes through Press too, so each quick click counts.
    Press();
}

void CFlexButton::Press()
{
    // A press while already pressed changes nothing.
    if (pressed_) return;
    pressed_ = true;
    if (hasFocus()) {
        update();
    } else if (focusable) {
        // No update here: the focus change reaches focusInEvent, which repaints.
        setFocus(Qt::MouseFocusReason);
    } else {
        // A button that keeps no focus takes it from whoever had it, as the
        // click moves the focus to no control at all.
        if (QWidget* holder = window()->focusWidget()) holder->clearFocus();
        update();
    }
}

void CFlexButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    if (!pressed_) return;
    pressed_ = false;
    // Released outside: no check change and no clicked signal.
    if (!rect().contains(event->position().toPoint())) {
        EndHover();
        update();
        return;
    }
    if (mode_ == kRadio) {
        // A radio click always checks, never unchecks, then clears the other members.
        checked_ = true;
        UncheckGroup();
    } else if (mode_ == kCheck) {
        checked_ = !checked_;
    }
    update();
    // Queued, so receivers run after this handler has returned.
    QMetaObject::invokeMethod(this, &CFlexButton::clicked, Qt::QueuedConnection);
    // A button without focus ends its hover after each click; the pointer's next move over it
    // begins a new one.
    if (!hasFocus()) EndHover();
}

void CFlexButton::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // A button that is not focusable drops focus it was given by other means.
    if (!focusable) clearFocus();
    update();
}

void CFlexButton::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void CFlexButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Disabling ends the hover so the leave hook fires and a pending press is dropped.
        if (!isEnabled()) EndHover();
        update();
    }
}

bool CFlexButton::event(QEvent* event)
{
    // Every widget of a window that loses the activation hears of it here.
    if (event->type() == QEvent::WindowDeactivate) EndHover();
    return QWidget::event(event);
}

void CFlexButton::hideEvent(QHideEvent* event)
{
    // Hiding ends the hover before the widget goes, keeping the hover hooks paired.
    EndHover();
    QWidget::hideEvent(event);
}

// ---- painting ---------------------------------------------------------------

void CFlexButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawButton(painter, GetDrawState(), rect());
}

void CFlexButton::DrawButton(QPainter& painter, int state, const QRect& rect)
{
    // Layers paint in order over one another: the edge goes last, over the XOR focus outline.
    DrawBackground(painter, state, rect);
    DrawContent(painter, state, rect);
    if (focusable && hasFocus()) DrawFocus(painter, state, rect);
    if (edgeStyle != kEdgeNone) DrawEdge(painter, state, rect);
}

void CFlexButton::DrawBackground(QPainter& painter, int state, const QRect& rect)
{
    const QColor face = palette().color(QPalette::Button);
    QColor fill = face;
    if (state == kChecked && checkedHighlight) {
        fill = palette().color(QPalette::Light);
        // When Light is pure white (alpha ignored), the fill is halfway between the face and white
        // instead: a face channel of 192 becomes 255 - 63/2 = 224.
        if ((fill.rgb() & 0xFFFFFFu) == 0xFFFFFFu)
            fill = QColor(255 - (255 - face.red()) / 2, 255 - (255 - face.green()) / 2,
                          255 - (255 - face.blue()) / 2);
    }
    painter.fillRect(rect, fill);
}

void CFlexButton::DrawContent(QPainter& painter, int state, const QRect& rect)
{
    const CFlexPicture* picture = PictureFor(state);
    const QSize textSize =
        text_.isEmpty() ? QSize() : QFontMetrics(font()).size(Qt::TextShowMnemonic, text_);
    const int W = rect.width();
    const int H = rect.height();
    const int cx = textSize.width();
    const int cy = textSize.height();
    const int w = picture ? picture->width : 0;
    const int h = picture ? picture->height : 0;

    QPoint pictureAt;
    QPoint textAt;
    if (picture && !text_.isEmpty()) {
        // Example: H=40, h=16, cy=12 gives g=4, so the picture goes at y 4 and the text at y 23;
        // W=80, w=16, cx=30 gives k=14, so the picture goes at x 14 and the text at x 35. Content
        // larger than the button gives negative offsets.
        const int g = (H - h - cy - 3) / 2;  // top of the two stacked
        const int k = (W - w - cx - 5) / 2;  // left of the two side by side
        switch (contentLayout) {
        case kPictureAbove:
            pictureAt = {(W - w) / 2, g};
            textAt = {(W - cx) / 2, g + h + 3};
            break;
        case kPictureBelow:
            pictureAt = {(W - w) / 2, g + cy + 3};
            textAt = {(W - cx) / 2, g};
            break;
        case kPictureLeft:
            pictureAt = {k, (H - h) / 2};
            textAt = {k + w + 5, (H - cy) / 2};
            break;
        case kPictureRight:
            pictureAt = {k + cx + 5, (H - h) / 2};
            textAt = {k, (H - cy) / 2};
            break;
        }
    } else if (picture) {
        pictureAt = {(W - w) / 2, (H - h) / 2};
    } else {
        textAt = {(W - cx) / 2, (H - cy) / 2};
    }
    // Sunken states draw their content one pixel right and down.
    const QPoint shift = rect.topLeft() + (IsSunken(state) ? QPoint(1, 1) : QPoint(0, 0));

    if (picture) {
        // The greyed image is generated by the style from whichever picture PictureFor chose, the
        // disabled state's own or kNormal's.
        if (state == kDisabled && grayDisabled) {
            QStyleOption option;
            option.initFrom(this);
            painter.drawPixmap(pictureAt + shift, style()->generatedIconPixmap(
                                                      QIcon::Disabled, picture->pixmap, &option));
        } else {
            painter.drawPixmap(pictureAt + shift, picture->pixmap);
        }
    }
    if (text_.isEmpty()) return;
    const QRect textRect(textAt + shift, textSize);
    // Drawn top-left into a rect of exactly the measured size, so the computed position alone
    // places the text.
    const int flags = Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop;
    painter.setFont(font());
    if (state == kDisabled) {
        // Disabled text is embossed: a light copy one pixel down-right under
        // the shadow-coloured text.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(textRect.translated(1, 1), flags, text_);
        painter.setPen(palette().color(QPalette::Dark));
    } else {
        painter.setPen(palette().color(QPalette::ButtonText));
    }
    painter.drawText(textRect, flags, text_);
}

void CFlexButton::DrawFocus(QPainter& painter, int, const QRect& rect)
{
    // A checkered outline that inverts its pixels, so it shows on any picture
    // and drawing it twice removes it.
    const QRect r = rect.adjusted(3, 3, -3, -3);
    // The outline sits 3 pixels inside the button; too small a button gets none.
    if (r.width() <= 0 || r.height() <= 0) return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    auto dot = [&](int x, int y) {
        // Dots follow the parity of absolute coordinates, so the checker lines up across the
        // outline; XOR with white inverts each dot.
        if ((x + y) % 2 == 0) painter.drawPoint(x, y);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        dot(x, r.top());
        // A one-row or one-column outline draws each dot once, as a second XOR would erase it.
        if (r.bottom() != r.top()) dot(x, r.bottom());
    }
    // The sides skip the corner rows that the top and bottom loops already drew.
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        if (r.right() != r.left()) dot(r.right(), y);
    }
    painter.restore();
}

void CFlexButton::DrawEdge(QPainter& painter, int state, const QRect& rect)
{
    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor black = palette().color(QPalette::Shadow);
    const QColor face = palette().color(QPalette::Button);
    const QRect inner = rect.adjusted(1, 1, -1, -1);
    auto raised = [&] { draw3dRect(painter, rect, light, shadow); };
    auto doubleRaised = [&] {
        draw3dRect(painter, rect, light, black);
        draw3dRect(painter, inner, face, shadow);
    };

    // Sunken edges draw in flat, raised and double styles alike; kEdgeNone never reaches here
    // because of the guard in DrawButton.
    if (IsSunken(state)) {
        if (edgeStyle == kEdgeDouble) {
            draw3dRect(painter, rect, black, light);
            draw3dRect(painter, inner, shadow, face);
        } else {
            draw3dRect(painter, rect, shadow, light);
        }
        return;
    }
    // A double edge is raised in every state that is not sunken.
    if (edgeStyle == kEdgeDouble) return doubleRaised();
    const bool hoverLook = state == kHover || state == kPushedOutside;
    // Flat buttons show the raised edge only on hover looks. A push-mode button checked through
    // setChecked is in kChecked without being sunken, so it gets no edge in either style.
    if (hoverLook || (edgeStyle == kEdgeRaised && (state == kNormal || state == kDisabled)))
        raised();
}
