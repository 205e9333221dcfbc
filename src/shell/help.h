// The help page: an HTML page named after the program file (its extension,
// if the file name has one, replaced by ".html"), kept beside the program or,
// once installed, in the program's data folder. The desktop's opener shows
// it; the program never reads it.
#pragma once
#include <string>
#include <vector>

// The help page's path for a program path. Only an extension of the file
// name itself is replaced: a dot in a folder name ("~/.local/bin/porotta")
// is part of the folder, and a file name that only starts with a dot has no
// extension. Without an extension ".html" is appended.
std::string mgHelpPathFor(const std::string& programPath);

// Where the help page is looked for, in order: beside the program, then
// the installed data folder (<prefix>/share/porotta/ for <prefix>/bin/).
std::vector<std::string> mgHelpCandidates(const std::string& programPath);

// True when the path names an existing file that is not a folder.
bool mgHelpFileExists(const std::string& path);

// The first candidate that exists; empty when none does.
std::string mgFindHelpFile(const std::string& programPath);
