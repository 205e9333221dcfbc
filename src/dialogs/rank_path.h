// Asks for a ranking address for one submission only (Ctrl+J at the Send
// click). The edit is empty every time; the address is stored nowhere.
#pragma once
#include <QString>

#include "dialogs/template_dialog.h"

class CMgRankPathDlg : public CMgTemplateDialog {
    Q_OBJECT
public:
    explicit CMgRankPathDlg(QWidget* parent = nullptr);

    // The address typed when the dialog ended with OK (result 1); empty
    // after Esc or the close box (result 2).
    QString cgiPath() const { return cgiPath_; }

    void done(int result) override;

private:
    QString cgiPath_;
};
