// The files the server carries inside itself: its page templates and the
// pictures and style sheet its pages use. Generated at build time from
// server/templates, server/static and the game's interface pictures.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace ranking {

struct EmbeddedFile {
    std::string_view name;  // "templates/page.html", "static/ranking.css", ...
    std::string_view bytes;
};

extern const EmbeddedFile kEmbeddedFiles[];
extern const size_t kEmbeddedFileCount;

// The bytes of the named file; nullopt when there is none.
inline std::optional<std::string_view> embeddedFile(std::string_view name)
{
    for (size_t i = 0; i < kEmbeddedFileCount; ++i)
        if (kEmbeddedFiles[i].name == name) return kEmbeddedFiles[i].bytes;
    return std::nullopt;
}

}  // namespace ranking
