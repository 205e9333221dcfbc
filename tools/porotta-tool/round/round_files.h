// Writing the runner's output files whole or not at all.
#pragma once
#include <string>
#include <utility>
#include <vector>

// Writes every (path, contents) pair through a temporary file beside it and
// renames the temporaries into place only when all were written. False with
// `error` naming the file that failed; no target is then touched.
bool writeFilesWhole(const std::vector<std::pair<std::string, std::string>>& files,
                     std::string& error);
