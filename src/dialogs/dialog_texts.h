// The texts the dialogs make from the record and the game description, as
// UTF-8. Kept apart from the widgets so their exact wording can be checked.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The new-record congratulation: "ナイス！<score> <unit>で <rank> 位入賞！".
std::string mgNewRecordMessage(std::string_view scoreText, std::string_view unit, int rank);

// "<title> Version<version>", nothing between the parts.
std::string mgVersionText(std::string_view title, std::string_view version);

// Total play time: "%d時間%d分%d秒" when there are hours (minutes shown even
// when 0), else "%d分%d秒" when there are minutes, else "%d秒". Hours are
// not reduced to days.
std::string mgPlayTimeText(uint32_t totalMs);

// Total clicks: "%u回".
std::string mgClicksText(uint32_t clicks);
