// Where `record show` finds the player's record: the desktop profile store
// the game keeps it in. Which back end a build has is chosen when it is
// linked (record_store_desktop.cpp or record_store_none.cpp).
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/profile_store.h"

struct PlayerRecordStore {
    std::unique_ptr<pq::ProfileStore> store;
    std::string location;                    // the profile file, for messages and the JSON
    std::function<std::string()> lastError;  // why the store's last write failed
};

// The store of the game with that title; none in a build without the
// desktop profile store.
std::optional<PlayerRecordStore> openPlayerRecordStore(const std::string& title);
