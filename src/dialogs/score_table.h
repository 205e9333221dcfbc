// The high-score table as one picture: the rows of the record drawn onto the
// table background, each twice (a shadow one pixel down and right, then the
// face), the highlighted row in yellow.
#pragma once
#include <QFont>
#include <QImage>
#include <QString>

#include "records/mg_info.h"

inline constexpr int kMgScoreTableWidth = 350;
inline constexpr int kMgScoreTableHeight = 232;

// Colours of the rows (0xRRGGBB).
inline constexpr QRgb kMgRowFace = 0xFFFFFF;
inline constexpr QRgb kMgRowShadow = 0x808080;
inline constexpr QRgb kMgHighlightFace = 0xFFFF00;
inline constexpr QRgb kMgHighlightShadow = 0x989006;

// A row's band, for choosing it: from 2 pixels above its top, kMgRowHeight
// high, from x kMgRowLeft to kMgRowRight short of the right edge.
inline constexpr int kMgRowLeft = 36;
inline constexpr int kMgRowRight = 18;
inline constexpr int kMgRowHeight = 19;

// Top of row i's shadow text in the picture.
constexpr int mgScoreRowTop(int row) { return 35 + 19 * row; }

// The background with the rows drawn up to the first empty score: the name
// at x 43, cut short with an ellipsis before it reaches the score's column
// (x 198), the score right-aligned against x 271, then `unit` at x 279 (the
// shadows one pixel further right and down). `highlightRow` -1 highlights
// none. A null background gives a black table of the same size.
QImage mgDrawScoreTable(const QImage& background, const MgInfo& record, const QString& unit,
                        int highlightRow, const QFont& font);
