#include "dialogs/score_table.h"

#include <QPainter>

#include "records/mg_name.h"
#include "records/mg_scores.h"

namespace {

constexpr int kTextFlags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
constexpr int kNameLeft = 43;
constexpr int kScoreLeft = 198;
constexpr int kScoreRight = 271;
// A name ends this far before the score's column: 16 bytes of wide letters
// ("WWWW...") would otherwise run over the score.
constexpr int kNameRight = kScoreLeft - 4;

struct RowTexts {
    QString name;
    QString score;
    const QString& unit;
};

// One pass of a row at the face's x positions; its text tops at `top`. The
// name is cut to its column with an ellipsis, and clipped there as well in
// case a glyph reaches beyond its advance.
void drawRow(QPainter& painter, const RowTexts& texts, int top, QRgb colour)
{
    painter.setPen(QColor::fromRgb(colour));
    const int farRight = kMgScoreTableWidth * 2;  // plain text output is never clipped
    const int nameWidth = kNameRight - kNameLeft;
    const QString name = painter.fontMetrics().elidedText(texts.name, Qt::ElideRight, nameWidth);
    painter.drawText(QRect(kNameLeft, top, nameWidth, 32),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
    painter.drawText(QRect(kScoreLeft, top, kScoreRight - kScoreLeft, 32),
                     Qt::AlignRight | kTextFlags, texts.score);
    painter.drawText(QRect(279, top, farRight, 32), Qt::AlignLeft | kTextFlags, texts.unit);
}

}  // namespace

QImage mgDrawScoreTable(const QImage& background, const MgInfo& record, const QString& unit,
                        int highlightRow, const QFont& font)
{
    QImage table;
    if (background.isNull()) {
        table = QImage(kMgScoreTableWidth, kMgScoreTableHeight, QImage::Format_RGB32);
        table.fill(Qt::black);
    } else {
        table = background.convertToFormat(QImage::Format_RGB32);
    }
    QPainter painter(&table);
    painter.setFont(font);
    const int rows = MgFilledScoreRows(record);
    for (int i = 0; i < rows; ++i) {
        const MgScoreRow& row = record.scores[i];
        const RowTexts texts{QString::fromStdString(MgNameToUtf8(row.name)),
                             QString::fromStdString(MgNameToUtf8(row.scoreText)), unit};
        const bool highlight = i == highlightRow;
        const int top = mgScoreRowTop(i);
        painter.save();
        painter.translate(1, 0);
        drawRow(painter, texts, top, highlight ? kMgHighlightShadow : kMgRowShadow);
        painter.restore();
        drawRow(painter, texts, top - 1, highlight ? kMgHighlightFace : kMgRowFace);
    }
    return table;
}
