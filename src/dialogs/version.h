// The version dialog: the brand banner, the game's title and version, the
// link to the maker's homepage and the player's lifetime totals (play time
// and clicks) as the record holds them when the dialog opens; the caller
// passes a record that includes the current run. Nothing is written.
#pragma once
#include "dialogs/template_dialog.h"
#include "records/mg_info.h"
#include "runtime/game_description.h"

class CMgVersionDlg : public CMgTemplateDialog {
    Q_OBJECT
public:
    CMgVersionDlg(const MgInfo& record, const GameDescription& description,
                  QWidget* parent = nullptr);
};
