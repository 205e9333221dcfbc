// The player record as JSON for people checking a profile by hand: UTF-8,
// names shown as text (not escaped), score rows up to the first empty one.
#pragma once
#include <optional>
#include <string>

#include "records/mg_info.h"

struct RecordJsonContext {
    std::string profilePath;               // where the record was read from
    std::optional<std::string> stampFile;  // the stamp file's value, if any
};

std::string recordToJson(const MgInfo& record, const RecordJsonContext& context);
