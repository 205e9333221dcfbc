/*
 * Opens the desktop profile store for a game title and reports its file path and last write error.
 */
#include "record/record_store.h"

#include "platform/qt/profile_store_qt.h"
#include "records/mg_record_io.h"

std::optional<PlayerRecordStore> openPlayerRecordStore(const std::string& title)
{
    auto store = std::make_unique<pq::DesktopProfileStore>(kMgProfileOrganisation, title);
    std::string location = store->profilePath();
    // The raw pointer stays valid while the returned struct's unique_ptr owns the store.
    const pq::DesktopProfileStore* desktop = store.get();
    return PlayerRecordStore{std::move(store), std::move(location),
                             [desktop] { return desktop->lastError(); }};
}
