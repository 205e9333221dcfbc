#include "shell/mg_desktop_record.h"

#include <cstdio>
#include <utility>

#include "dialogs/strings.h"
#include "platform/qt/message_box.h"
#include "records/mg_record_io.h"
#include "records/mg_scores.h"
#include "shell/quit_on_signal.h"

CMgDesktopRecord::CMgDesktopRecord(const std::string& title, std::string productCode)
    : store_(kMgProfileOrganisation, title), title_(title), productCode_(std::move(productCode))
{}

void CMgDesktopRecord::load(pq::WorkAreaSize workArea)
{
    const bool decoded = MgLoadRecord(store_, productCode_, workArea, info_);
    if (!store_.lastError().empty())
        std::fprintf(stderr, "porotta: %s\n", store_.lastError().c_str());
    if (!decoded) keepUnreadRecord();
    store_.removeLeftovers();  // one copy runs: no save of ours is under way
    loaded_ = true;
}

// A record that is there but was not read is not given up without a word:
// a file that can't be read stays as it is (saves to it fail), and one whose
// record does not decode is copied aside before the next save replaces the
// record, so the player can take it back.
void CMgDesktopRecord::keepUnreadRecord()
{
    const std::string& path = store_.profilePath();
    if (const std::string problem = store_.profileReadProblem(); !problem.empty()) {
        std::fprintf(stderr,
                     "porotta: %s; it is left as it is, and this run starts with a new player "
                     "record that can't be saved there\n",
                     problem.c_str());
        return;
    }
    if (!store_.profileHasEntry(kMgProfileSection, productCode_)) return;  // a first run
    const std::string copy = store_.keepBrokenCopy();
    if (copy.empty())
        std::fprintf(stderr,
                     "porotta: the player record in %s does not decode, and no copy of it could "
                     "be kept (%s); this run starts with a new record\n",
                     path.c_str(), store_.lastError().c_str());
    else
        std::fprintf(stderr,
                     "porotta: the player record in %s does not decode; this run starts with a "
                     "new record, and the file as it was is kept in %s\n",
                     path.c_str(), copy.c_str());
}

void CMgDesktopRecord::setWindowPosition(int x, int y)
{
    info_.windowX = x;
    info_.windowY = y;
}

int CMgDesktopRecord::enterResult(const std::string& text, uint32_t value)
{
    return loaded_ ? MgInsertScore(info_, text, value) : -1;
}

void CMgDesktopRecord::enterName(int row, const std::string& name)
{
    MgEnterName(info_, row, name);
    save();
}

void CMgDesktopRecord::clearScores()
{
    if (!loaded_) return;
    MgClearScores(info_);
    save();
}

MgOptions CMgDesktopRecord::loadOptions() { return MgLoadOptions(store_); }

bool CMgDesktopRecord::saveOptions(const MgOptions& options)
{
    if (MgSaveOptions(store_, options)) return true;
    if (!optionsFailureTold_)
        std::fprintf(stderr,
                     "porotta: can't save the options (%s); they last until the game ends\n",
                     store_.lastError().c_str());
    optionsFailureTold_ = true;
    return false;
}

void CMgDesktopRecord::save()
{
    if (!loaded_) return;
    saveFailed_ = !MgSaveRecord(store_, productCode_, info_);
    if (saveFailed_ && !saveFailureTold_) tellSaveFailure();
}

// Said once a run: the player needs to hear it, not at every later try.
void CMgDesktopRecord::tellSaveFailure()
{
    saveFailureTold_ = true;
    std::fprintf(stderr,
                 "porotta: can't save the player record (%s); the one stored before is kept\n",
                 store_.lastError().c_str());
    if (interactive_ && !mgStopSignalArrived())
        mgMessageBox(nullptr, mgString(kStrRecordNotSaved).toStdString(), title_,
                     pq::BoxIcon::Error);
}
