// The new-record dialog: congratulates the player on the rank a result
// reached and asks for the name stored with it. It only answers: the name
// and the button that closed it; its owner writes the name into the record,
// saves it and, after the "ハイスコア" button, shows the high-score table.
//
// The result is entered first (MgInsertScore); the dialog is shown only when
// that gave a row. The name edit offers the record's playerName and takes no
// more than the 16 Shift-JIS bytes the record keeps, so the name it answers
// is stored exactly as it reads. The record is read while the dialog is made.
#pragma once
#include "dialogs/template_dialog.h"
#include "records/mg_info.h"
#include "runtime/runtime.h"

class QLineEdit;

class CMgNewRecordDlg : public CMgTemplateDialog {
    Q_OBJECT
public:
    CMgNewRecordDlg(const MgInfo& record, int rowIndex, const GameDescription& description,
                    QWidget* parent = nullptr);

    int rowIndex() const { return rowIndex_; }

    // The name in the edit, as UTF-8: once the dialog has ended, the name
    // the player entered, whichever way it ended (an empty one too). The
    // result of exec() says which way: kMgIdOk for "ハイスコア", kMgIdCancel
    // for OK, Enter, Esc and the close box.
    std::string name() const;

private:
    QLineEdit* nameEdit() const;
    void enableButtons(bool enable);

    const int rowIndex_;
};
