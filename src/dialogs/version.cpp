#include "dialogs/version.h"

#include <QLabel>
#include <algorithm>

#include "controls/link_label.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/strings.h"

namespace {

// Colour values, red in the low byte.
constexpr int kLinkBlue = 0xFF1010;
constexpr int kLinkRed = 0x1010FF;

// A left-aligned link keeps its template width, which a longer address than
// the layout was made for would overflow: it may grow up to the dialog's
// right margin so the address is never cut off.
void showWholeText(QLabel* label)
{
    const int needed = label->sizeHint().width();
    const int room = label->parentWidget()->width() - label->x() - label->x() / 4;
    if (needed > label->width())
        label->resize(std::min(needed, room), label->height());
}

} // namespace

CMgVersionDlg::CMgVersionDlg(
    const MgInfo& record, const GameDescription& description, QWidget* parent)
    : CMgTemplateDialog(kMgVersionTemplate, parent)
{
    auto* version = control<QLabel>(kMgIdVersionText);
    version->setText(QString::fromStdString(mgVersionText(description.title, description.version)));
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);

    auto* link = control<CLinkLabel>(kMgIdHomepageLink);
    link->SetColours(kLinkBlue, kLinkBlue, kLinkRed); // a visited link stays blue
    const QString homepage = mgString(kStrHomepage);
    link->setText(homepage);
    link->SetURL(homepage, mgString(kStrHomepageTip));
    showWholeText(link);

    control<QLabel>(kMgIdPlayTime)
        ->setText(QString::fromStdString(mgPlayTimeText(record.totalPlayMs)));
    control<QLabel>(kMgIdClicks)->setText(QString::fromStdString(mgClicksText(record.totalClicks)));
}
