#include "round/round_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

bool writeFile(const std::string& path, const std::string& contents)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    return (std::fclose(f) == 0) && written;
}

}  // namespace

bool writeFilesWhole(const std::vector<std::pair<std::string, std::string>>& files,
                     std::string& error)
{
    std::vector<std::string> temporaries;
    auto discard = [&] {
        for (const std::string& t : temporaries)
            std::remove(t.c_str());
    };
    for (const auto& [path, contents] : files) {
        const std::string temporary = path + ".part";
        temporaries.push_back(temporary);
        if (!writeFile(temporary, contents)) {
            error = "can't write " + path + ": " + std::strerror(errno);
            discard();
            return false;
        }
    }
    // A rename can't be undone once done, so the one refusal a rename can meet
    // after its temporary was written beside it is checked for all first.
    for (const auto& file : files) {
        std::error_code ec;
        if (std::filesystem::is_directory(file.first, ec)) {
            error = "can't write " + file.first + ": it is a folder";
            discard();
            return false;
        }
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (std::rename(temporaries[i].c_str(), files[i].first.c_str()) != 0) {
            error = "can't write " + files[i].first + ": " + std::strerror(errno);
            discard();
            return false;
        }
    return true;
}
