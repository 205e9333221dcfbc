/*
 * Fills the version dialog built from its template: a bold title-and-version line, the homepage
 * link with its address, tip and colours, and the play-time and click totals formatted from the
 * record.
 */
#include "dialogs/version.h"

#include <QLabel>

#include "controls/link_label.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/strings.h"

namespace {

// Colour values, red in the low byte.
constexpr int kLinkBlue = 0xFF1010;
constexpr int kLinkRed = 0x1010FF;

}  // namespace

CMgVersionDlg::CMgVersionDlg(const MgInfo& record, const GameDescription& description,
                             QWidget* parent)
    : CMgTemplateDialog(kMgVersionTemplate, parent)
{
    auto* version = control<QLabel>(kMgIdVersionText);
    version->setText(QString::fromStdString(mgVersionText(description.title, description.version)));
    // The bold font is derived from the label's own font, so only the weight changes.
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);

    auto* link = control<CLinkLabel>(kMgIdHomepageLink);
    link->SetColours(kLinkBlue, kLinkBlue, kLinkRed);  // a visited link stays blue
    const QString homepage = mgString(kStrHomepage);
    // The address is both the link's shown text and its target; the tip comes from its own string.
    link->setText(homepage);
    link->SetURL(homepage, mgString(kStrHomepageTip));

    control<QLabel>(kMgIdPlayTime)
        ->setText(QString::fromStdString(mgPlayTimeText(record.totalPlayMs)));
    control<QLabel>(kMgIdClicks)->setText(QString::fromStdString(mgClicksText(record.totalClicks)));
}
