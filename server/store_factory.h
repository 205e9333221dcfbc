// Opens the store a database address names: "sqlite:PATH" (the embedded
// default; PATH ":memory:" for a private one) or "postgresql://..." /
// "postgres://..." (libpq's connection URI). Throws StoreError with the
// reason when the address is of no known kind or the database cannot be
// opened.
#pragma once
#include <memory>
#include <string>

#include "server/ranking_store.h"

namespace ranking {

std::unique_ptr<RankingStore> openStore(const std::string& address, int connections);

}  // namespace ranking
