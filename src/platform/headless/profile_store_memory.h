// A profile store that lives in memory: for tests and headless runs. Values
// can be planted, removed and made unwritable to play through lost or damaged
// profiles without touching any file.
#pragma once
#include <map>
#include <string>
#include <tuple>

#include "platform/profile_store.h"

namespace pq {

class MemoryProfileStore final : public ProfileStore {
public:
    std::optional<std::string> readProfileString(std::string_view section,
                                                 std::string_view name) override;
    bool writeProfileString(std::string_view section, std::string_view name,
                            std::string_view value) override;
    std::optional<std::string> readFileString(std::string_view file, std::string_view section,
                                              std::string_view name) override;
    bool writeFileString(std::string_view file, std::string_view section, std::string_view name,
                         std::string_view value) override;

    // Forgets every profile string (the record is lost).
    void clearProfile() { profile_.clear(); }
    // Forgets every value of one file (the file is deleted).
    void removeFile(std::string_view file);
    // While set, every write fails and stores nothing.
    void setWritesFail(bool fail) { writesFail_ = fail; }
    int writeCount() const { return writeCount_; }

private:
    using Key = std::tuple<std::string, std::string, std::string>;  // file, section, name
    std::map<Key, std::string> profile_;                            // file part empty
    std::map<Key, std::string> files_;
    bool writesFail_ = false;
    int writeCount_ = 0;
};

}  // namespace pq
