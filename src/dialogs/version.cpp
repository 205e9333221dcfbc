#include "dialogs/version.h"

#include <QLabel>

#include "dialogs/dialog_texts.h"
#include "dialogs/strings.h"

CMgVersionDlg::CMgVersionDlg(
    const MgInfo& record, const GameDescription& description, QWidget* parent)
    : CMgTemplateDialog(kMgVersionTemplate, parent)
{
    auto* version = control<QLabel>(kMgIdVersionText);
    version->setText(QString::fromStdString(mgVersionText(description.title, description.version)));
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);

    auto* link = control<QLabel>(kMgIdHomepageLink);
    const QString homepage = mgString(kStrHomepage);
    link->setText(homepage);
    link->setToolTip(mgString(kStrHomepageTip));

    control<QLabel>(kMgIdPlayTime)
        ->setText(QString::fromStdString(mgPlayTimeText(record.totalPlayMs)));
    control<QLabel>(kMgIdClicks)->setText(QString::fromStdString(mgClicksText(record.totalClicks)));
}
