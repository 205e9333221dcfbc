// The frame's commands: one table for the bar's buttons, their tips and the
// keys, so a command's id, label and key are written once. The keys are
// plain keys without modifiers and act whenever the frame is active.
#pragma once
#include <array>
#include <string_view>

#include <QtCore/qnamespace.h>

enum MgCommand : int {
    kCmdStart = 1000,
    kCmdStop = 1001,  // the stop button's click
    kCmdReset = 1002,
    kCmdToggleStop = 1003,  // F6: flips between running and paused
    kCmdHighScores = 1004,
    kCmdVersion = 1006,
    kCmdExit = 1007,
    kCmdLogo = 1010,  // handled by the bar itself
    kCmdHelp = 1011,
};

struct MgCommandEntry {
    MgCommand id;
    Qt::Key key;             // Qt::Key_unknown: no key of its own
    std::string_view label;  // also the bar button's tip; empty: none
};

inline constexpr std::array<MgCommandEntry, 8> kMgCommands{{
    {kCmdStart, Qt::Key_F5, "スタート (F5)"},
    {kCmdStop, Qt::Key_unknown, "ストップ (F6)"},
    {kCmdToggleStop, Qt::Key_F6, ""},
    {kCmdReset, Qt::Key_F7, "リセット (F7)"},
    {kCmdHighScores, Qt::Key_F8, "ハイスコア (F8)"},
    {kCmdHelp, Qt::Key_F9, "ヘルプ (F9)"},
    {kCmdVersion, Qt::Key_F10, "バージョン情報 (F10)"},
    {kCmdExit, Qt::Key_Escape, "終了 (ESC)"},
}};

// The entry of a command id, or null.
constexpr const MgCommandEntry* mgCommand(int id)
{
    for (const auto& entry : kMgCommands)
        if (entry.id == id) return &entry;
    return nullptr;
}
