// Where the program keeps what it remembers between runs: its profile strings
// (one location per program, addressed by section and value name) and small
// INI files named without a folder, such as the identity stamp file.
//
// Contract shared by every implementation:
// - a read returns nullopt when the value is absent or is not plain text;
// - a write either stores the whole new value or leaves the old one intact
//   (never a half-written file), and returns false when it could not store it.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace pq {

class ProfileStore {
public:
    virtual ~ProfileStore() = default;

    virtual std::optional<std::string> readProfileString(std::string_view section,
                                                         std::string_view name) = 0;
    virtual bool writeProfileString(std::string_view section, std::string_view name,
                                    std::string_view value) = 0;

    // `file` is a bare file name ("wconf.ini"); the store decides the folder.
    virtual std::optional<std::string> readFileString(std::string_view file,
                                                      std::string_view section,
                                                      std::string_view name) = 0;
    virtual bool writeFileString(std::string_view file, std::string_view section,
                                 std::string_view name, std::string_view value) = 0;
};

}  // namespace pq
