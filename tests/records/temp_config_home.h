// Points the user's configuration folder at a fresh temporary folder for the
// length of one test, so no test reads or writes the real user's files.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/scratch_dir.h"

class TempConfigHome {
public:
    TempConfigHome() : folder_(scratch_.path().string())
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    ~TempConfigHome()
    {
        if (old_.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    }
    TempConfigHome(const TempConfigHome&) = delete;
    TempConfigHome& operator=(const TempConfigHome&) = delete;

    const std::string& folder() const { return folder_; }
    std::string makerFolder() const { return folder_ + "/MORU-PIKOTA"; }

private:
    ScratchDir scratch_;
    std::string folder_;
    std::string old_;
};

inline std::string readTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeTextFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}
