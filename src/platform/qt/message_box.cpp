/*
 * Shows a modal QMessageBox with one OK button, mapping the program's icon kinds onto the
 * toolkit's; Error becomes Critical and None shows no icon.
 */
#include "platform/qt/message_box.h"

#include <QMessageBox>

namespace {

QMessageBox::Icon boxIcon(pq::BoxIcon icon)
{
    switch (icon) {
    case pq::BoxIcon::Warning: return QMessageBox::Warning;
    case pq::BoxIcon::Error: return QMessageBox::Critical;
    case pq::BoxIcon::Information: return QMessageBox::Information;
    case pq::BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void mgMessageBox(QWidget* owner, const std::string& text, const std::string& caption,
                  pq::BoxIcon icon)
{
    // A hidden owner is dropped, so the box then has no parent.
    QWidget* parent = owner && owner->isVisible() ? owner : nullptr;
    QMessageBox box(boxIcon(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::Ok, parent);
    box.exec();
}
