#include "shell/mg_desktop_record.h"

#include <cstdio>
#include <utility>

#include "records/mg_record_io.h"

CMgDesktopRecord::CMgDesktopRecord(const std::string& title, std::string productCode)
    : store_(kMgProfileOrganisation, title), productCode_(std::move(productCode))
{}

void CMgDesktopRecord::load(pq::WorkAreaSize workArea)
{
    MgLoadRecord(store_, productCode_, workArea, info_);
    if (!store_.lastError().empty())
        std::fprintf(stderr, "porotta: %s\n", store_.lastError().c_str());
    store_.removeLeftovers();  // one copy runs: no save of ours is under way
    loaded_ = true;
}

void CMgDesktopRecord::setWindowPosition(int x, int y)
{
    info_.windowX = x;
    info_.windowY = y;
}

bool CMgDesktopRecord::save() { return MgSaveRecord(store_, productCode_, info_); }
