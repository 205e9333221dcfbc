// The new-record dialog: congratulates the player on the rank a result
// reached and asks for the name stored with it. Its "ハイスコア" button goes on
// to the high-score table with the new row highlighted.
//
// The result is entered first (MgInsertScore); the dialog is shown only when
// that gave a row. Whichever way the dialog ends, the edit's text is written
// into the record's playerName and into the row's name (as Shift-JIS, cut to
// 16 bytes on a character boundary), and nameStored() is emitted so the
// owner can save the record at once. The record must outlive the dialog.
#pragma once
#include "dialogs/template_dialog.h"
#include "records/mg_info.h"
#include "runtime/game_description.h"

class QLineEdit;

class CMgNewRecordDlg : public CMgTemplateDialog {
    Q_OBJECT
public:
    CMgNewRecordDlg(MgInfo& record, int rowIndex, const GameDescription& description,
                    QWidget* parent = nullptr);

    int rowIndex() const { return rowIndex_; }

    // Runs the dialog; after the "ハイスコア" button (result 1) runs the
    // high-score dialog with the new row highlighted. Returns the dialog's
    // result: 2 for OK, Enter, Esc and the close box, 1 for "ハイスコア".
    int showNewRecord();

    void done(int result) override;

signals:
    // The name is in the record: time to save it.
    void nameStored();

private:
    QLineEdit* nameEdit() const;
    void enableButtons(bool enable);
    void storeName();

    MgInfo& record_;
    const GameDescription& description_;
    const int rowIndex_;
};
