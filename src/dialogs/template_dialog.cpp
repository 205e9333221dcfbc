/*
 * Builds a modal dialog from a control template. Each template control becomes a widget, is
 * reparented and placed by converting dialog units to pixels with base units measured from the
 * dialog font, and is kept with its id for lookup. A label with a mnemonic is tied to the next
 * focusable control, and the first tab-focusable control gets focus. On the first show, text
 * labels too narrow for their text are widened. Only the OK and Cancel push buttons, Esc and the
 * close box end the dialog here.
 */
#include "dialogs/template_dialog.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "controls/flex_button.h"
#include "controls/link_label.h"
#include "controls/ui_font.h"
#include "controls/ui_picture.h"

namespace {

// The length is passed explicitly, as a string_view need not end in a null character.
QString qText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr int kIconSize = 32;
constexpr int kTextMarginDu = 4;  // how close a grown text may come to the dialog's edge

QRect pixelRect(const MgControlTemplate& c, MgDialogBaseUnits base)
{
    const MgPixelRect r = mgDialogRect(c.x, c.y, c.width, c.height, base);
    return QRect(r.x, r.y, r.width, r.height);
}

QLabel* makeText(const MgControlTemplate& c, Qt::Alignment alignment)
{
    auto* label = new QLabel(qText(c.text));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

QLabel* makePicture(const MgControlTemplate& c)
{
    auto* label = new QLabel;
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Picture id 0 leaves the label without a pixmap, so the constructor's setPicture skips it and
    // the template's size stays.
    if (c.picture == 0) return label;
    if (c.kind == MgControlKind::kPicture) {
        label->setPixmap(QPixmap::fromImage(mgUiImage(c.picture)));  // a bitmap as it is
        return label;
    }
    // An icon control shows the icon at the desktop's icon size, from the
    // size drawn for it when there is one.
    const QIcon icon = mgUiIcon(c.picture);
    if (!icon.isNull()) label->setPixmap(icon.pixmap(QSize(kIconSize, kIconSize)));
    return label;
}

}  // namespace

CMgTemplateDialog::CMgTemplateDialog(const MgDialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    setWindowTitle(qText(dialogTemplate.caption));
    setFont(mgUiFont(dialogTemplate.pointSize));
    baseUnits_ = measureBaseUnits(font());
    setFixedSize(mgDialogUnitsToPixelsX(dialogTemplate.width, baseUnits_),
                 mgDialogUnitsToPixelsY(dialogTemplate.height, baseUnits_));

    QLabel* waitingForBuddy = nullptr;  // a label with a mnemonic focuses the next control
    for (const MgControlTemplate& c : dialogTemplate.controls) {
        QWidget* widget = createControl(c);
        widget->setParent(this);
        // Placing first and calling setPicture afterwards lets the picture's own size replace the
        // template's width and height while the position is kept.
        widget->setGeometry(pixelRect(c, baseUnits_));
        if (c.kind == MgControlKind::kPicture || c.kind == MgControlKind::kIcon) {
            auto* picture = static_cast<QLabel*>(widget);
            setPicture(picture, picture->pixmap());
        }
        // Controls that take no focus, such as texts and pictures, are passed over: for "&Name"
        // followed by a picture and an edit, the edit becomes the buddy.
        if (waitingForBuddy && widget->focusPolicy() != Qt::NoFocus) {
            waitingForBuddy->setBuddy(widget);
            waitingForBuddy = nullptr;
        }
        if (c.kind == MgControlKind::kText && c.text.find('&') != std::string_view::npos)
            waitingForBuddy = static_cast<QLabel*>(widget);
        controls_.emplace_back(c.id, widget);
    }
    focusFirstControl();
}

QWidget* CMgTemplateDialog::createControl(const MgControlTemplate& c)
{
    switch (c.kind) {
    case MgControlKind::kPushButton:
    case MgControlKind::kDefaultPushButton: {
        auto* button = new QPushButton(qText(c.text));
        button->setDefault(c.kind == MgControlKind::kDefaultPushButton);
        // Only these two ids end the dialog, with the id as its result; other buttons get no
        // handler here.
        if (c.id == kMgIdOk || c.id == kMgIdCancel) {
            const int result = c.id;
            connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        }
        return button;
    }
    case MgControlKind::kFlexButton: {
        // Made without a parent like every other control; the constructor reparents it.
        auto* button = new CFlexButton(nullptr, CFlexButton::kPush, c.id);
        button->SetText(qText(c.text));
        return button;
    }
    case MgControlKind::kText: return makeText(c, Qt::AlignLeft);
    case MgControlKind::kLinkLabel: return new CLinkLabel(qText(c.text));
    case MgControlKind::kTextRight: return makeText(c, Qt::AlignRight);
    case MgControlKind::kPicture:
    case MgControlKind::kIcon: return makePicture(c);
    case MgControlKind::kEdit: return new QLineEdit;
    case MgControlKind::kEtchedFrame: {
        auto* frame = new QFrame;
        frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
        return frame;
    }
    }
    // A kind not handled above gets an empty placeholder widget.
    return new QWidget;
}

QWidget* CMgTemplateDialog::control(int id) const
{
    for (const auto& [controlId, widget] : controls_)
        if (controlId == id && id != kMgNoControlId) return widget;
    return nullptr;
}

void CMgTemplateDialog::reject() { done(kMgIdCancel); }

MgDialogBaseUnits CMgTemplateDialog::measureBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    // The width of all 52 letters goes to mgBaseUnitFromLetters; the height is the font's line
    // height.
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {mgBaseUnitFromLetters(letters), metrics.height()};
}

void CMgTemplateDialog::setPicture(QLabel* control, const QPixmap& picture)
{
    if (picture.isNull()) return;
    control->setPixmap(picture);
    // Uses the logical size, so a pixmap with a device pixel ratio above 1 does not make the
    // control larger.
    control->resize(picture.deviceIndependentSize().toSize());
}

void CMgTemplateDialog::showEvent(QShowEvent* event)
{
    // Runs once, before the base show, so texts changed after the first show are never grown.
    if (!fitted_) fitTextsToContent();
    fitted_ = true;
    QDialog::showEvent(event);
}

void CMgTemplateDialog::fitTextsToContent()
{
    const int margin = mgDialogUnitsToPixelsX(kTextMarginDu, baseUnits_);
    for (const auto& entry : controls_) {
        auto* label = qobject_cast<QLabel*>(entry.second);
        // Picture labels carry no text and are skipped.
        if (!label || label->text().isEmpty()) continue;
        const int needed = label->sizeHint().width();
        if (needed <= label->width()) continue;
        QRect r = label->geometry();
        // r.right() is inclusive, hence the +1. With margin 6 in a 150-pixel dialog, a
        // left-aligned label at x 10 needing 100 gets width min(100, 134) = 100; a right-aligned
        // one ending at 200 and needing 120 starts at max(6, 80) = 80.
        if (label->alignment() & Qt::AlignRight)
            r.setLeft(std::max(margin, r.right() + 1 - needed));
        else
            r.setWidth(std::min(needed, width() - margin - r.left()));
        label->setGeometry(r);
    }
}

void CMgTemplateDialog::focusFirstControl()
{
    for (const auto& entry : controls_) {
        QWidget* widget = entry.second;
        // Tests the tab bit, so controls reachable only by clicking are passed over.
        if (widget->focusPolicy() & Qt::TabFocus) {
            widget->setFocus();
            return;
        }
    }
}
