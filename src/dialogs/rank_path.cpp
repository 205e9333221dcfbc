/*
 * Keeps the edit's text only when the dialog ends with OK; every other ending leaves the address
 * empty.
 */
#include "dialogs/rank_path.h"

#include <QLineEdit>

CMgRankPathDlg::CMgRankPathDlg(QWidget* parent) : CMgTemplateDialog(kMgRankPathTemplate, parent) {}

void CMgRankPathDlg::done(int result)
{
    if (result == kMgIdOk) cgiPath_ = control<QLineEdit>(kMgIdRankAddress)->text();
    CMgTemplateDialog::done(result);
}
