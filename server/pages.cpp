/*
 * Renders every HTML page from mustache templates embedded in the binary. Each public method fills
 * a data object with text values and renders one named template. ranking, submit and refusal then
 * wrap that fragment in page.html with a title. Parsed templates are kept per thread by
 * templateNamed, so a thread parses each name once and reuses it afterwards.
 */
#include "server/pages.h"

#include <kainjow/mustache.hpp>

#include <map>
#include <stdexcept>

#include "server/embedded_files.h"
#include "server/time_text.h"

namespace ranking {

namespace {

using kainjow::mustache::data;
using kainjow::mustache::mustache;

// Rendering changes a template's state, so each thread keeps its own parsed
// copies; the texts themselves never change.
mustache& templateNamed(const std::string& name)
{
    // Filled lazily for each thread, so every worker thread parses a template on its first render
    // of that name and reuses the parsed copy after that.
    thread_local std::map<std::string, mustache> parsed;
    auto it = parsed.find(name);
    if (it == parsed.end()) {
        const std::optional<std::string_view> text = embeddedFile("templates/" + name);
        if (!text) throw std::logic_error("no template " + name);
        it = parsed.emplace(name, mustache(std::string(*text))).first;
        // Validity is checked right after parsing, so a broken template shows up as a logic_error
        // carrying the library's own message.
        if (!it->second.is_valid())
            throw std::logic_error("template " + name + ": " + it->second.error_message());
    }
    return it->second;
}

std::string render(const std::string& name, const data& values)
{
    return templateNamed(name).render(values);
}

std::string page(const std::string& title, const std::string& content)
{
    data values;
    values.set("title", title);
    values.set("content", content);
    return render("page.html", values);
}

// Ranks 1 to 3 get a medal name; every other rank, 0 included, gets an empty string.
const char* badge(int64_t rank)
{
    switch (rank) {
    case 1: return "gold";
    case 2: return "silver";
    case 3: return "bronze";
    default: return "";
    }
}

// Used both for the table rows and for the single outside row, so both render with the same
// fields; me marks the row to highlight.
data rowData(const Entry& e, bool me)
{
    data row;
    row.set("rank", std::to_string(e.rank));
    row.set("badge", badge(e.rank));
    row.set("name", e.name);
    row.set("scoreText", e.scoreText);
    row.set("date", localDate(e.registeredAtMs));
    row.set("verified", e.verified);
    row.set("me", me);
    return row;
}

}  // namespace

std::string Pages::table(const std::vector<Entry>& rows, int64_t meId)
{
    data list = data::type::list;
    // A row is highlighted only when its id equals meId.
    for (const Entry& e : rows) list.push_back(rowData(e, e.id == meId));
    data values;
    values.set("rows", list);
    return render("table.html", values);
}

std::string Pages::ranking(const std::string& tableHtml, const EntryView& view)
{
    data values;
    values.set("table", tableHtml);
    // Each optional part is set only when present, so the template's sections for the notice, the
    // outside row and the upload form render nothing otherwise.
    if (!view.notice.empty()) values.set("notice", view.notice);
    if (view.outside) values.set("outside", rowData(*view.outside, true));
    if (view.uploadFor > 0) {
        data upload;
        upload.set("id", std::to_string(view.uploadFor));
        values.set("upload", upload);
    }
    return page("世界ランキング", render("ranking.html", values));
}

std::string Pages::submit(const SubmitView& view, const std::string& tableHtml)
{
    data values;
    values.set("scoreText", view.scoreText);
    values.set("rankingText", view.rankingText);
    values.set("rank", std::to_string(view.rank));
    values.set("count", std::to_string(view.count));
    values.set("table", tableHtml);
    // The held block appears only when the identity already has an entry at least as good, as
    // decided by submitPage.
    if (view.held) {
        data held;
        held.set("heldText", view.held->scoreText);
        held.set("heldRank", std::to_string(view.held->rank));
        held.set("heldId", std::to_string(view.held->id));
        values.set("held", held);
    }
    return page("記録の送信", render("submit.html", values));
}

std::string Pages::refusal(const RefusalText& text)
{
    data values;
    values.set("heading", std::string(text.heading));
    values.set("message", std::string(text.message));
    return page(std::string(text.heading), render("error.html", values));
}

}  // namespace ranking
