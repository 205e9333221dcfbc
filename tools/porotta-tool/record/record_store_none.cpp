// Builds without the desktop back ends have no place the game keeps its record.
#include "record/record_store.h"

std::optional<PlayerRecordStore> openPlayerRecordStore(const std::string&) { return std::nullopt; }
