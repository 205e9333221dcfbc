// The HTML pages, from the templates in server/templates through a template
// library that escapes every value by default: a name is always text on the
// page. Only our own rendered fragments (the table, a page's content) are
// inserted unescaped.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/ranking_entry.h"
#include "server/refusals.h"

namespace ranking {

struct SubmitView {
    std::string scoreText;
    std::string rankingText;
    int64_t rank = 0;           // the rank a registration would take now
    int64_t count = 0;          // entries registered
    std::optional<Entry> held;  // the identity's entry when it is as good or better
};

// The page of one entry around the table.
struct EntryView {
    std::string notice;            // above the table
    std::optional<Entry> outside;  // the entry when it ranks below the table
    int64_t uploadFor = 0;         // the entry whose replay the page takes (0: no form)
};

class Pages {
public:
    // The top-100 table; the row of meId (0: none) highlighted.
    static std::string table(const std::vector<Entry>& rows, int64_t meId);
    // The ranking page around a table, for everyone (view: none) or for
    // one entry.
    static std::string ranking(const std::string& tableHtml, const EntryView& view = {});
    static std::string submit(const SubmitView& view, const std::string& tableHtml);
    static std::string refusal(const RefusalText& text);
};

}  // namespace ranking
