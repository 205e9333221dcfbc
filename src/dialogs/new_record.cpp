#include "dialogs/new_record.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/cp932_validator.h"
#include "dialogs/dialog_texts.h"
#include "records/mg_name.h"

namespace {

bool isRow(int row) { return row >= 0 && row < kMgScoreRows; }

}  // namespace

CMgNewRecordDlg::CMgNewRecordDlg(const MgInfo& record, int rowIndex,
                                 const GameDescription& description, QWidget* parent)
    : CMgTemplateDialog(kMgNewRecordTemplate, parent), rowIndex_(rowIndex)
{
    auto* message = control<QLabel>(kMgIdRecordMessage);
    if (isRow(rowIndex)) {
        const std::string score = MgNameToUtf8(record.scores[rowIndex].scoreText);
        message->setText(QString::fromStdString(
            mgNewRecordMessage(score, description.shortTitle, rowIndex + 1)));
    }
    QFont bold = message->font();
    bold.setBold(true);
    // The interface face has no bold of its own; emboldened as it is drawn
    // after light hinting, the one-pixel gap in the full-width "！" at this
    // size fills and it reads as an "I". Fitted to the pixel grid first, the
    // gap stays.
    bold.setHintingPreference(QFont::PreferFullHinting);
    message->setFont(bold);

    QLineEdit* edit = nameEdit();
    // Limited by the bytes the record keeps, not by characters: sixteen kana
    // would otherwise be shown and only eight of them stored.
    edit->setValidator(new CMgCp932Validator(kMgNameMaxBytes, edit));
    const QString name = QString::fromStdString(MgNameToUtf8(record.playerName));
    edit->setText(name);
    edit->selectAll();  // typing replaces the last name
    enableButtons(!name.isEmpty());
    connect(edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { enableButtons(!text.isEmpty()); });
}

QLineEdit* CMgNewRecordDlg::nameEdit() const { return control<QLineEdit>(kMgIdNameEdit); }

void CMgNewRecordDlg::enableButtons(bool enable)
{
    control(kMgIdOk)->setEnabled(enable);
    control(kMgIdCancel)->setEnabled(enable);
}

std::string CMgNewRecordDlg::name() const { return nameEdit()->text().toStdString(); }
