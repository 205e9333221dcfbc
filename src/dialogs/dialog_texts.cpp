/*
 * Builds the dialogs' texts as UTF-8 strings by joining fixed Japanese wording with the scores,
 * names, times and counts passed in.
 */
#include "dialogs/dialog_texts.h"

#include <cstdio>

std::string mgNewRecordMessage(std::string_view scoreText, std::string_view unit, int rank)
{
    return "ナイス！" + std::string(scoreText) + " " + std::string(unit) + "で " +
           std::to_string(rank) + " 位入賞！";
}

std::string mgVersionText(std::string_view title, std::string_view version)
{
    return std::string(title) + " Version" + std::string(version);
}

std::string mgPlayTimeText(uint32_t totalMs)
{
    // Each unit is taken from the whole total and reduced modulo the next. For example, 3725000 ms
    // gives hours 1, minutes 62 % 60 = 2 and seconds 3725 % 60 = 5, so the text is "1時間2分5秒".
    const unsigned hours = totalMs / 3600000u;
    const unsigned minutes = totalMs / 60000u % 60u;
    const unsigned seconds = totalMs / 1000u % 60u;
    char text[64];
    if (hours != 0)
        std::snprintf(text, sizeof text, "%u時間%u分%u秒", hours, minutes, seconds);
    else if (minutes != 0)
        std::snprintf(text, sizeof text, "%u分%u秒", minutes, seconds);
    else
        std::snprintf(text, sizeof text, "%u秒", seconds);
    return text;
}

std::string mgClicksText(uint32_t clicks) { return std::to_string(clicks) + "回"; }
