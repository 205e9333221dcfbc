// The program's string table: texts looked up by their numeric ids, as the
// bar's tips, the dialogs and the links ask for them.
#pragma once
#include <QString>

// The text of string `id`; empty when there is none.
QString mgString(int id);

// String ids that are not commands (the commands' labels are strings too).
enum MgStringId : int {
    kStrHomepage = 1008,        // the maker's homepage address
    kStrHomepageTip = 1010,     // tip of the homepage link
    kStrSendTip = 1101,         // tip of the high-score dialog's Send button
    kStrRankingAddress = 1103,  // default ranking address
    kStrNotWebAddress = 1104,   // a ranking address that is not http or https was refused
    kStrHelpMissing = 1300,     // the help page is not where it should be
    kStrRecordNotSaved = 1301,  // the player record could not be stored
    kStrHelpNotOpened = 1305    // the desktop could not show the help page
};
