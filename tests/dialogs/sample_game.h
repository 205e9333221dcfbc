// The game's description and records with a few rows, for the dialog tests
// and the demo program.
#pragma once
#include <string>

#include "records/records.h"
#include "runtime/runtime.h"

inline GameDescription testDescription()
{
    GameDescription d;
    d.title = "ポロッタ";
    d.version = "2.10";
    d.productCode = "PQ210";
    d.shortTitle = "ポロン";
    return d;
}

// A record whose first `rows` rows hold "1.00", "2.00", ... with names
// "p0", "p1", ...
inline MgInfo recordWithRows(int rows)
{
    MgInfo record{};
    record.stampTick = 77;
    record.stampTime = 88;
    for (int i = 0; i < rows; ++i) {
        const std::string text = std::to_string(i + 1) + ".00";
        MgInsertScore(record, text, ~uint32_t(1000 * (i + 1)));
        MgNameFromUtf8("p" + std::to_string(i), record.scores[i].name);
    }
    return record;
}
