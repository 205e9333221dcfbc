// The address of the throwaway PostgreSQL cluster that tests/server/
// pg_cluster.sh started for this test run (CTest starts it as a fixture and
// names its state file in PQ_TEST_PG_STATE), and a way to empty it.
#pragma once
#include <cstdlib>
#include <fstream>
#include <optional>
#include <pqxx/pqxx>
#include <string>

namespace ranking::cluster {

inline std::optional<std::string> postgresUrl()
{
    const char* state = std::getenv("PQ_TEST_PG_STATE");
    if (state == nullptr) return std::nullopt;
    std::ifstream in(state);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("url=", 0) == 0) return line.substr(4);
    return std::nullopt;
}

// Empties the ranking (the store has made the table by then).
inline void emptyRanking(const std::string& url)
{
    pqxx::connection c(url);
    pqxx::work w(c);
    w.exec("TRUNCATE board RESTART IDENTITY");
    w.commit();
}

}  // namespace ranking::cluster
