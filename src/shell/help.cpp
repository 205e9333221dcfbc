/*
 * Finds the help page for a program path: mgHelpPathFor turns the file name into the page name,
 * mgHelpCandidates pairs that page beside the program with the same name in the installed data
 * folder, and mgFindHelpFile returns the first candidate that mgHelpFileExists accepts.
 */
#include "shell/help.h"

#include <sys/stat.h>

namespace {

constexpr char kHelpExtension[] = ".html";
// Relative to the program's folder: where the install puts the data.
constexpr char kInstalledDataFolder[] = "/../share/porotta/";

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    // A bare file name has no folder part, so its folder is taken to be the current one.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string mgHelpPathFor(const std::string& programPath)
{
    const size_t slash = programPath.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = programPath.rfind('.');
    // The dot must lie past the name's first character: in /u/.local/bin/porotta it lies in a
    // folder name, so the page becomes /u/.local/bin/porotta.html.
    if (dot != std::string::npos && dot > nameStart)
        return programPath.substr(0, dot) + kHelpExtension;
    return programPath + kHelpExtension;
}

std::vector<std::string> mgHelpCandidates(const std::string& programPath)
{
    const std::string beside = mgHelpPathFor(programPath);
    return {beside, folderOf(programPath) + kInstalledDataFolder + fileNameOf(beside)};
}

bool mgHelpFileExists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string mgFindHelpFile(const std::string& programPath)
{
    if (programPath.empty()) return {};
    for (const std::string& candidate : mgHelpCandidates(programPath))
        if (mgHelpFileExists(candidate)) return candidate;
    return {};
}
