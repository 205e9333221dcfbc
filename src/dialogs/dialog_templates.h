// The dialogs' templates: every control's kind, id, text, position and size
// in dialog units, one template per dialog. Dialog units scale with the
// dialog font: a horizontal unit is a quarter of the font's average Latin
// letter width, a vertical unit an eighth of its height (see dialog_units.h),
// so each dialog keeps its proportions whatever the font measures.
#pragma once
#include <span>
#include <string_view>

enum class MgControlKind {
    kPushButton,
    kDefaultPushButton,  // Enter presses it
    kFlexButton,         // a picture push button
    kText,               // left-aligned static text
    kTextRight,          // right-aligned static text
    kLinkLabel,          // static text that opens its address
    kPicture,            // static bitmap; sized to its picture when it has one
    kIcon,               // static icon; sized to its picture
    kEdit,               // single-line edit box, scrolls horizontally
    kEtchedFrame,        // an etched rectangle
};

struct MgControlTemplate {
    MgControlKind kind = MgControlKind::kText;
    int id = -1;  // -1: a control nobody addresses
    std::string_view text;
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    int picture = 0;                          // interface picture id; 0: none
};

struct MgDialogTemplate {
    int id = 0;
    std::string_view caption;
    int pointSize = 9;                            // of the dialog font
    int width = 0, height = 0;                    // client area, dialog units
    std::span<const MgControlTemplate> controls;  // in tab and creation order
};

// Control ids. A button's id is also the dialog's result when it ends it.
inline constexpr int kMgNoControlId = -1;
inline constexpr int kMgIdOk = 1;
inline constexpr int kMgIdCancel = 2;  // also Esc and the close box
inline constexpr int kMgIdBanner = 1011;
inline constexpr int kMgIdVersionText = 1012;
inline constexpr int kMgIdHomepageLink = 1013;
inline constexpr int kMgIdTablePicture = 1016;
inline constexpr int kMgIdNameEdit = 1018;
inline constexpr int kMgIdRecordMessage = 1019;
inline constexpr int kMgIdPlayTime = 1020;
inline constexpr int kMgIdClicks = 1021;
inline constexpr int kMgIdRankAddress = 1023;
inline constexpr int kMgIdSend = 1101;

// Interface pictures the dialogs show.
inline constexpr int kMgPicAppIcon = 128;
inline constexpr int kMgPicBanner = 149;
inline constexpr int kMgPicSendIcon = 152;
inline constexpr int kMgPicRecordIcon = 154;
inline constexpr int kMgPicScoreTable = 155;

namespace mg_templates {
using K = MgControlKind;

inline constexpr MgControlTemplate kHighScoreControls[] = {
    {K::kDefaultPushButton, kMgIdOk, "OK", 80, 197, 50, 14},
    {K::kFlexButton, kMgIdSend, "送信", 143, 170, 50, 15},
    {K::kPicture, kMgIdTablePicture, "", 4, 6, 201, 156},
    {K::kText, kMgNoControlId, "１位のハイスコアをランキングに送信する：", 18, 174, 121, 8},
};

inline constexpr MgControlTemplate kNewRecordControls[] = {
    {K::kIcon, kMgNoControlId, "", 6, 10, 20, 20, kMgPicRecordIcon},
    {K::kText, kMgIdRecordMessage, "", 30, 10, 146, 8},
    {K::kText, kMgNoControlId, "プレーヤー：", 31, 28, 36, 8},
    {K::kEdit, kMgIdNameEdit, "", 70, 26, 59, 12},
    {K::kDefaultPushButton, kMgIdCancel, "OK", 72, 52, 50, 14},
    {K::kPushButton, kMgIdOk, "ハイスコア", 125, 52, 50, 14},
};

inline constexpr MgControlTemplate kRankPathControls[] = {
    {K::kText, kMgNoControlId, "ranking cgi path(&P) :", 7, 7, 60, 8},
    {K::kEdit, kMgIdRankAddress, "", 7, 19, 173, 12},
    {K::kDefaultPushButton, kMgIdOk, "OK", 130, 40, 50, 14},
};

inline constexpr MgControlTemplate kVersionControls[] = {
    {K::kDefaultPushButton, kMgIdOk, "OK", 74, 206, 50, 14},
    {K::kPicture, kMgIdBanner, "", 5, 8, 189, 83, kMgPicBanner},
    {K::kIcon, kMgNoControlId, "", 16, 100, 20, 20, kMgPicAppIcon},
    {K::kText, kMgIdVersionText, "", 41, 101, 134, 8},
    {K::kLinkLabel, kMgIdHomepageLink, " ", 41, 112, 83, 8},
    {K::kEtchedFrame, kMgNoControlId, "", 8, 153, 183, 40},
    {K::kText, kMgNoControlId, "総プレイ時間：", 19, 162, 42, 8},
    {K::kTextRight, kMgIdPlayTime, "", 68, 162, 61, 7},
    {K::kText, kMgNoControlId, "（ゲーム中のみ）", 135, 162, 48, 8},
    {K::kText, kMgNoControlId, "総クリック回数：", 19, 177, 46, 8},
    {K::kTextRight, kMgIdClicks, "", 68, 177, 61, 7},
    {K::kText, kMgNoControlId, "（左右合計）", 135, 177, 34, 8},
};

}  // namespace mg_templates

inline constexpr MgDialogTemplate kMgHighScoreTemplate{
    150, "ハイスコア", 9, 211, 217, mg_templates::kHighScoreControls};
inline constexpr MgDialogTemplate kMgNewRecordTemplate{
    152, "すごいハイスコア", 9, 183, 73, mg_templates::kNewRecordControls};
inline constexpr MgDialogTemplate kMgRankPathTemplate{
    166, "select path", 9, 187, 61, mg_templates::kRankPathControls};
inline constexpr MgDialogTemplate kMgVersionTemplate{
    148, "バージョン情報", 9, 199, 227, mg_templates::kVersionControls};
