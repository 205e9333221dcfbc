// The high-score dialog: the drawn table on pixels, the slide-in on a
// virtual clock with its stop rule, the Send button with and without Ctrl+J,
// and the dialog's size from its template.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <optional>

#include "controls/flex_button.h"
#include "controls/ui_font.h"
#include "dialog_fixture.h"
#include "dialogs/high_score.h"
#include "dialogs/rank_path.h"
#include "dialogs/ranking.h"
#include "dialogs/score_table.h"
#include "dialogs/strings.h"

namespace {

// The background matches none of the row colours, so any pixel that is neither background nor a
// known row colour counts as stray drawing.
constexpr QRgb kBackground = 0x102030;

// Coordinates are inclusive. The default right of −1 is less than left 0, so a default Box is
// empty, and every empty result compares equal.
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty when right < left
    bool empty() const { return right < left; }
    bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

// The box around the pixels of `colours` inside `area`.
Box boxOf(const QImage& image, QRect area, std::initializer_list<QRgb> colours)
{
    // The 1 << 20 sentinels make the first matching pixel set all four edges. When nothing
    // matches, the sentinel box is replaced by the empty default.
    Box box{1 << 20, 1 << 20, -1, -1};
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            for (QRgb colour : colours)
                if ((image.pixel(x, y) & 0xFFFFFF) == colour) {
                    box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                           std::max(box.bottom, y)};
                }
    return box.right < 0 ? Box{} : box;
}

// Pixels in `area` other than `colours`.
int othersIn(const QImage& image, QRect area, std::initializer_list<QRgb> colours)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (std::find(colours.begin(), colours.end(), image.pixel(x, y) & 0xFFFFFF) ==
                colours.end())
                ++count;
    return count;
}

// A row's band starts one pixel above mgScoreRowTop, is 19 pixels tall and spans the full table
// width.
QRect rowBand(int row) { return QRect(0, mgScoreRowTop(row) - 1, kMgScoreTableWidth, 19); }

class ScoreTableTest : public ::testing::Test {
protected:
    ScoreTableTest()
    {
        background.fill(kBackground);
        // Without antialiasing, glyph edges take only the exact face and shadow colours, which the
        // othersIn checks depend on.
        font.setStyleStrategy(QFont::NoAntialias);  // exact colours only
    }
    // Members are built in declaration order, so the application object exists before the image
    // and the font.
    QtAppFirst app;
    QImage background{kMgScoreTableWidth, kMgScoreTableHeight, QImage::Format_RGB32};
    QFont font = mgUiPixelFont(12, 96, true);
};

TEST_F(ScoreTableTest, EachRowIsAShadowOnePixelDownRightUnderItsFace)
{
    const MgInfo record = recordWithRows(3);
    const QImage table = mgDrawScoreTable(background, record, "ポロン", -1, font);
    for (int row = 0; row < 3; ++row) {
        const QRect band = rowBand(row);
        const Box face = boxOf(table, band, {kMgRowFace});
        const Box both = boxOf(table, band, {kMgRowFace, kMgRowShadow});
        ASSERT_FALSE(face.empty()) << row;
        // The face and shadow together reach exactly one pixel further right and down than the
        // face alone, so the shadow sits one pixel down and right of the face.
        EXPECT_EQ(both, (Box{face.left, face.top, face.right + 1, face.bottom + 1})) << row;
        EXPECT_EQ(othersIn(table, band, {kBackground, kMgRowFace, kMgRowShadow}), 0) << row;

        // Name from x 43, score against x 271, unit from x 279.
        const Box name = boxOf(table, band.intersected(QRect(0, 0, 198, 232)), {kMgRowFace});
        const Box score = boxOf(table, band.intersected(QRect(198, 0, 74, 232)), {kMgRowFace});
        const Box unit = boxOf(table, band.intersected(QRect(279, 0, 71, 232)), {kMgRowFace});
        EXPECT_GE(name.left, 43) << row;
        EXPECT_LE(name.left, 46) << row;
        EXPECT_LE(score.right, 270) << row;
        EXPECT_GE(score.right, 266) << row;
        EXPECT_GE(unit.left, 279) << row;
        EXPECT_LE(unit.left, 282) << row;
        EXPECT_GE(face.top, mgScoreRowTop(row) - 1) << row;
    }
}

TEST_F(ScoreTableTest, TheHighlightedRowIsYellowAndTheOthersWhite)
{
    const MgInfo record = recordWithRows(3);
    // Passing row index 1 highlights the second row. Its band may then hold only background and
    // the two highlight colours, and must contain both of them.
    const QImage table = mgDrawScoreTable(background, record, "ポロン", 1, font);
    const std::initializer_list<QRgb> yellow{kBackground, kMgHighlightFace, kMgHighlightShadow};
    const std::initializer_list<QRgb> white{kBackground, kMgRowFace, kMgRowShadow};
    EXPECT_EQ(othersIn(table, rowBand(1), yellow), 0);
    EXPECT_FALSE(boxOf(table, rowBand(1), {kMgHighlightFace}).empty());
    EXPECT_FALSE(boxOf(table, rowBand(1), {kMgHighlightShadow}).empty());
    EXPECT_EQ(othersIn(table, rowBand(0), white), 0);
    EXPECT_EQ(othersIn(table, rowBand(2), white), 0);
}

TEST_F(ScoreTableTest, NothingIsDrawnFromTheFirstEmptyRowOn)
{
    MgInfo record = recordWithRows(6);
    // Row 2's empty score ends drawing even though rows 3–5 still hold text.
    record.scores[2].scoreText[0] = '\0';  // rows 3-5 still hold text
    const QImage table = mgDrawScoreTable(background, record, "ポロン", -1, font);
    EXPECT_FALSE(boxOf(table, rowBand(1), {kMgRowFace}).empty());
    const QRect below(0, mgScoreRowTop(2) - 1, kMgScoreTableWidth, kMgScoreTableHeight);
    // The region below the last drawn row runs past the image, so it is clipped to the table's
    // rect before counting.
    EXPECT_EQ(othersIn(table, below.intersected(table.rect()), {kBackground}), 0);

    const QImage empty = mgDrawScoreTable(background, MgInfo{}, "ポロン", -1, font);
    // A record with no rows gives back an image equal to the background.
    EXPECT_EQ(empty, background);
}

// The box around the pixels in which two pictures differ inside `area`.
Box differenceOf(const QImage& a, const QImage& b, QRect area)
{
    // This uses the same sentinel scheme as boxOf, but compares two images pixel by pixel instead
    // of matching colours.
    Box box{1 << 20, 1 << 20, -1, -1};
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
    return box.right < 0 ? Box{} : box;
}

// The widest name 16 bytes make is cut before the score's column, with an
// ellipsis; eight double-byte letters beside an eight-character score fit
// whole, as the table was laid out for.
TEST_F(ScoreTableTest, ANameEndsBeforeTheScore)
{
    const struct {
        const char* name;
        const char* score;
        const char* cut;  // if given, what a name that fits must not be drawn as
    } cases[] = {
        {"WWWWWWWWWWWWWWWW", "8.40", nullptr},
        {"あいうえおかきく", "12345.67", "あいうえおかき…"},
    };
    // The name's pixels are found as the difference between the table drawn with and without the
    // name. The score's box comes from the nameless picture. The name's right edge must stay below
    // score.left − 2, which leaves at least two blank columns before the score.
    for (const auto& c : cases) {
        MgInfo record = recordWithRows(1);
        MgNameFromUtf8(c.score, record.scores[0].scoreText);
        MgNameFromUtf8(c.name, record.scores[0].name);
        const QImage table = mgDrawScoreTable(background, record, "ポロン", -1, font);
        MgInfo nameless = record;
        nameless.scores[0].name[0] = '\0';
        const QImage scoreOnly = mgDrawScoreTable(background, nameless, "ポロン", -1, font);
        const QRect band = rowBand(0);
        const Box score =
            boxOf(scoreOnly, band.intersected(QRect(0, 0, 272, 232)), {kMgRowFace, kMgRowShadow});
        const Box name = differenceOf(table, scoreOnly, band);
        ASSERT_FALSE(name.empty()) << c.name;
        EXPECT_GE(name.left, 43) << c.name;
        EXPECT_LT(name.right, score.left - 2) << c.name << " runs into " << c.score;

        if (!c.cut) continue;
        MgNameFromUtf8(c.cut, record.scores[0].name);
        // Drawing the ellipsized text must differ from the real table, which proves the eight
        // double-byte letters were drawn whole.
        EXPECT_NE(table, mgDrawScoreTable(background, record, "ポロン", -1, font)) << c.name;
    }
}

class HighScoreDlgTest : public DialogTest {
protected:
    QImage shown(const CMgHighScoreDlg& dlg)
    {
        // The label's pixmap is converted to RGB32 so it can be compared with images of that
        // format, such as tablePicture.
        return dlg.control<QLabel>(kMgIdTablePicture)
            ->pixmap()
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    void clickSend(CMgHighScoreDlg& dlg, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(dlg.control(kMgIdSend), Qt::LeftButton, modifiers, QPoint(5, 5));
        QApplication::processEvents();  // the button posts its click
    }
    std::string defaultAddress() const
    {
        return mgRankingAddress(mgString(kStrRankingAddress).toStdString(), "PQ210", record);
    }

    MgInfo record = recordWithRows(4);
};

TEST_F(HighScoreDlgTest, TakesItsSizeFromTheTemplateThroughTheFontsBaseUnits)
{
    CMgHighScoreDlg dlg(record, description, -1);
    const MgDialogBaseUnits base = CMgTemplateDialog::measureBaseUnits(dlg.font());
    EXPECT_GT(base.x, 3);
    EXPECT_GT(base.y, 8);
    // The template gives the dialog as 211 × 217 dialog units. Horizontal values scale by base.x /
    // 4 and vertical ones by base.y / 8.
    EXPECT_EQ(dlg.size(), QSize(mgMulDiv(211, base.x, 4), mgMulDiv(217, base.y, 8)));
    const QWidget* ok = dlg.control(kMgIdOk);
    EXPECT_EQ(ok->geometry(), QRect(mgMulDiv(80, base.x, 4), mgMulDiv(197, base.y, 8),
                                    mgMulDiv(50, base.x, 4), mgMulDiv(14, base.y, 8)));
    // A picture control takes its picture's size.
    EXPECT_EQ(dlg.control(kMgIdTablePicture)->size(), QSize(350, 232));
    EXPECT_EQ(dlg.windowTitle(), QString("ハイスコア"));
    EXPECT_EQ(dlg.font().family(), QString("IPAPGothic"));
}

TEST_F(HighScoreDlgTest, SlidesTheTableInFrameByFrameThenShowsItWhole)
{
    clock.set(5000);
    CMgHighScoreDlg dlg(record, description, 2);
    dlg.show();
    // slideState is 1 while the slide runs and 0 once it has ended.
    EXPECT_EQ(dlg.slideState(), 1);
    const QImage black = shown(dlg);
    // Before the first frame, every pixel of the 350 × 232 picture is black.
    EXPECT_EQ(boxOf(black, black.rect(), {0x000000}), (Box{0, 0, 349, 231}));

    // At 149 ms the wait is one ms short of its 150, so the picture must not change.
    clock.advance(149);
    dlg.advanceSlide();
    EXPECT_EQ(shown(dlg), black);

    const QImage& table = dlg.tablePicture();
    for (int frame = 0; frame < 12; ++frame) {
        // One more ms reaches the first frame at 150. After that, each frame follows 20 ms later.
        clock.advance(frame == 0 ? 1 : 20);
        dlg.advanceSlide();
        const int top = 215 - 17 * frame;
        const QImage now = shown(dlg);
        // The top 232 − top rows of the table appear at the bottom of the picture, with black
        // above them. The table rises 17 rows per frame.
        EXPECT_EQ(now.copy(0, top, 350, 232 - top), table.copy(0, 0, 350, 232 - top)) << frame;
        EXPECT_EQ(othersIn(now, QRect(0, 0, 350, top), {0x000000}), 0) << frame;
    }
    EXPECT_EQ(dlg.slideState(), 1);
    clock.advance(20);
    dlg.advanceSlide();
    EXPECT_EQ(shown(dlg), table);
    EXPECT_EQ(dlg.slideState(), 0);
}

TEST_F(HighScoreDlgTest, ClosingDuringTheSlideStopsItWithoutTheWholeTable)
{
    // Stepping 10 ms at a time, a close at 100 falls inside the wait. A close at 210 comes after
    // the fourth frame, which is drawn at 210.
    for (const uint32_t closeAfter : {100u, 150u + 3 * 20}) {
        clock.set(0);
        CMgHighScoreDlg dlg(record, description, -1);
        dlg.show();
        for (uint32_t ms = 0; ms < closeAfter; ms += 10) {
            clock.advance(10);
            dlg.advanceSlide();
        }
        const QImage before = shown(dlg);
        // Ending the dialog stops the slide. A later advanceSlide leaves the partial picture as it
        // was and never shows the whole table.
        dlg.done(kMgIdOk);
        EXPECT_EQ(dlg.slideState(), 0) << closeAfter;
        EXPECT_EQ(dlg.result(), kMgIdOk);
        clock.advance(1000);
        dlg.advanceSlide();
        EXPECT_EQ(shown(dlg), before) << closeAfter;
        EXPECT_NE(shown(dlg), dlg.tablePicture()) << closeAfter;
    }
}

TEST_F(HighScoreDlgTest, SendIsAPictureButtonWithItsTipAndOffForAnEmptyTable)
{
    CMgHighScoreDlg dlg(record, description, -1);
    auto* send = dlg.control<CFlexButton>(kMgIdSend);
    ASSERT_NE(send, nullptr);
    EXPECT_TRUE(send->isEnabled());
    EXPECT_EQ(send->edgeStyle, 1);
    EXPECT_EQ(send->toolTip(), QString("インターネットランキングに送信する"));

    // With no rows there is no best score to send, so Send is disabled.
    const MgInfo empty{};
    CMgHighScoreDlg emptyDlg(empty, description, -1);
    EXPECT_FALSE(emptyDlg.control(kMgIdSend)->isEnabled());
}

TEST_F(HighScoreDlgTest, SendOpensTheDefaultAddressUnlessCtrlAndJAreHeld)
{
    CMgHighScoreDlg dlg(record, description, -1);
    dlg.show();
    clickSend(dlg);
    // None of the three clicks has Ctrl and J together. Each one opens the default address, and
    // the dialog stays open.
    clickSend(dlg, Qt::ControlModifier);  // Ctrl without J
    QTest::keyPress(&dlg, Qt::Key_J);     // J without Ctrl
    clickSend(dlg);
    QTest::keyRelease(&dlg, Qt::Key_J);
    EXPECT_EQ(opener.opened, std::vector<std::string>(3, defaultAddress()));
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(HighScoreDlgTest, CtrlJAsksForAOneOffAddress)
{
    const struct {
        const char* what;
        const char* typed;
        int result;
        std::optional<std::string> cgi;  // none: nothing opened
    } cases[] = {
        {"typed and OK", "http://mine.example/r.cgi", kMgIdOk, "http://mine.example/r.cgi"},
        {"empty and OK", "", kMgIdOk, mgString(kStrRankingAddress).toStdString()},
        {"typed and Esc", "http://mine.example/r.cgi", kMgIdCancel,
         mgString(kStrRankingAddress).toStdString()},
        {"a file address", "file:///etc/passwd", kMgIdOk, std::nullopt},
    };
    for (const auto& c : cases) {
        opener.opened.clear();
        CMgHighScoreDlg dlg(record, description, -1);
        dlg.show();
        QString editText = "not looked at";
        // The callback runs once the address dialog is shown modally. It reads the edit before
        // typing so the test can check that the edit starts empty.
        onNextModal<CMgRankPathDlg>([&](CMgRankPathDlg* path) {
            auto* edit = path->control<QLineEdit>(kMgIdRankAddress);
            editText = edit->text();
            QTest::keyClicks(edit, c.typed);
            path->done(c.result);
        });
        // J is held with Ctrl around the click, so Send sees both keys down.
        QTest::keyPress(&dlg, Qt::Key_J, Qt::ControlModifier);
        clickSend(dlg, Qt::ControlModifier);
        QTest::keyRelease(&dlg, Qt::Key_J, Qt::ControlModifier);
        EXPECT_EQ(editText, QString()) << c.what << ": the edit starts empty";
        if (c.cgi) {
            EXPECT_EQ(opener.opened,
                      std::vector<std::string>{mgRankingAddress(*c.cgi, "PQ210", record)})
                << c.what;
            EXPECT_EQ(dlg.findChild<QMessageBox*>(), nullptr) << c.what;
        } else {
            EXPECT_TRUE(opener.opened.empty()) << c.what;
            auto* box = dlg.findChild<QMessageBox*>();
            ASSERT_NE(box, nullptr) << c.what;
            EXPECT_EQ(box->text(), mgString(kStrNotWebAddress));
        }
        // The next Send without the keys goes to the default address again.
        opener.opened.clear();
        clickSend(dlg);
        EXPECT_EQ(opener.opened, std::vector<std::string>{defaultAddress()}) << c.what;
    }
}

}  // namespace

// A row is chosen by a double click on it, or selected (a click, Up and
// Down, wrapping round the filled rows) and then Enter, wherever the focus
// is; only a row with a round to watch ends the dialog.
TEST_F(HighScoreDlgTest, ARowWithARoundIsChosenByDoubleClickOrSelectAndEnter)
{
    QLabel* table = nullptr;
    // x 150 lies inside the name column, and y sits 6 pixels into the row.
    auto rowPoint = [](int row) { return QPoint(150, mgScoreRowTop(row) + 6); };
    {
        CMgHighScoreDlg dlg(record, description, -1);
        // Row 1 is marked as having no round, so choosing it must not end the dialog.
        dlg.setRowPlayable([](int row) { return row != 1; });
        dlg.show();
        table = dlg.control<QLabel>(kMgIdTablePicture);
        EXPECT_EQ(dlg.rowAt(rowPoint(3)), 3);
        // The record has four filled rows, so row 4 and a point left of the columns both map to
        // −1.
        EXPECT_EQ(dlg.rowAt(rowPoint(4)), -1);  // past the filled rows
        EXPECT_EQ(dlg.rowAt(QPoint(5, mgScoreRowTop(0) + 6)), -1);
        QTest::mouseDClick(table, Qt::LeftButton, {}, rowPoint(1));
        EXPECT_TRUE(dlg.isVisible()) << "row 1 has no round: a beep only";
        EXPECT_EQ(dlg.selectedRow(), 1);
        QTest::mouseDClick(table, Qt::LeftButton, {}, rowPoint(2));
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), kMgRowActivated);
        EXPECT_EQ(dlg.activatedRow(), 2);
    }
    {
        CMgHighScoreDlg dlg(record, description, -1);
        dlg.setRowPlayable([](int) { return true; });
        dlg.show();
        QWidget* ok = dlg.control(kMgIdOk);
        ok->setFocus();
        // With no selection, Up goes to the last filled row and Down wraps back to 0. Each change
        // of selection redraws the table.
        QTest::keyClick(ok, Qt::Key_Up);
        EXPECT_EQ(dlg.selectedRow(), 3);
        const QImage framed = dlg.tablePicture();
        QTest::keyClick(ok, Qt::Key_Down);
        EXPECT_EQ(dlg.selectedRow(), 0);
        EXPECT_NE(dlg.tablePicture(), framed);
        QTest::mouseClick(dlg.control<QLabel>(kMgIdTablePicture), Qt::LeftButton, {}, rowPoint(1));
        EXPECT_EQ(dlg.selectedRow(), 1);
        // Return activates the selected row even though the focus is on OK.
        QTest::keyClick(ok, Qt::Key_Return);
        EXPECT_EQ(dlg.result(), kMgRowActivated);
        EXPECT_EQ(dlg.activatedRow(), 1);
    }
    {
        // Without a selection Enter stays the default button's.
        CMgHighScoreDlg dlg(record, description, -1);
        dlg.show();
        // With no row selected, Return goes to the default button, and activatedRow stays −1.
        QTest::keyClick(&dlg, Qt::Key_Return);
        EXPECT_EQ(dlg.activatedRow(), -1);
        EXPECT_NE(dlg.result(), kMgRowActivated);
    }
}
