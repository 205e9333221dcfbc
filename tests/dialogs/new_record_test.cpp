// The new-record dialog: its message, the name edit (typed, through the
// input method, limits and refused characters), the buttons that follow the
// edit, and the name and button each way of ending answers, as the record
// stores that name (the way on to the table is the frame's, frame_test.cpp).
#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "dialog_fixture.h"
#include "dialogs/dialog_texts.h"
#include "dialogs/new_record.h"
#include "records/mg_scores.h"

namespace {

class NewRecordDlgTest : public DialogTest {
protected:
    NewRecordDlgTest()
    {
        MgNameFromUtf8("あなた", record.playerName);
        row = MgInsertScore(record, "2.50", ~2500u);  // between 2.00 and 3.00
    }
    static QLineEdit* edit(const CMgNewRecordDlg& dlg)
    {
        return dlg.control<QLineEdit>(kMgIdNameEdit);
    }
    static bool buttonsEnabled(const CMgNewRecordDlg& dlg)
    {
        const bool ok = dlg.control(kMgIdCancel)->isEnabled();
        EXPECT_EQ(dlg.control(kMgIdOk)->isEnabled(), ok) << "the two buttons go together";
        return ok;
    }
    static void commit(QWidget* w, const QString& text)
    {
        QInputMethodEvent composing(text, {});  // the input method's preedit first
        QApplication::sendEvent(w, &composing);
        QInputMethodEvent done;
        done.setCommitString(text);
        QApplication::sendEvent(w, &done);
    }
    // The name the ended dialog answers, entered into the record as its owner does.
    void enter(const CMgNewRecordDlg& dlg) { MgEnterName(record, row, dlg.name()); }
    std::string storedName() const { return MgNameToUtf8(record.playerName); }
    std::string rowName() const { return MgNameToUtf8(record.scores[row].name); }

    MgInfo record = recordWithRows(5);
    int row = -1;
};

TEST_F(NewRecordDlgTest, CongratulatesWithTheRankInBold)
{
    ASSERT_EQ(row, 2);
    CMgNewRecordDlg dlg(record, row, description);
    const auto* message = dlg.control<QLabel>(kMgIdRecordMessage);
    EXPECT_EQ(message->text(), QString("ナイス！2.50 ポロンで 3 位入賞！"));
    EXPECT_TRUE(message->font().bold());
    EXPECT_EQ(dlg.windowTitle(), QString("すごいハイスコア"));
    EXPECT_EQ(dlg.rowIndex(), 2);
}

// In bold at the dialog's size the full-width "！" must keep the gap
// between its stroke and its dot; filled in, "ナイス！7.55" reads "ナイスI7.55".
// The longest message still fits its label.
TEST_F(NewRecordDlgTest, TheMessagesExclamationMarkKeepsItsDot)
{
    CMgNewRecordDlg dlg(record, row, description);
    const auto* message = dlg.control<QLabel>(kMgIdRecordMessage);
    const QString longest =
        QString::fromStdString(mgNewRecordMessage("59.99", description.shortTitle, 10));
    EXPECT_LE(QFontMetrics(message->font()).horizontalAdvance(longest), message->width());

    QImage glyph(48, 48, QImage::Format_RGB32);
    glyph.fill(Qt::white);
    QPainter painter(&glyph);
    painter.setFont(message->font());
    painter.setPen(Qt::black);
    painter.drawText(glyph.rect(), Qt::AlignCenter, QStringLiteral("！"));
    painter.end();

    std::vector<int> darkest;  // per row, 0 black .. 255 white
    for (int y = 0; y < glyph.height(); ++y) {
        int row = 255;
        for (int x = 0; x < glyph.width(); ++x) row = std::min(row, qGray(glyph.pixel(x, y)));
        darkest.push_back(row);
    }
    const auto inked = [](int grey) { return grey < 128; };
    const auto top = std::find_if(darkest.begin(), darkest.end(), inked);
    const auto bottom = std::find_if(darkest.rbegin(), darkest.rend(), inked).base();
    ASSERT_LT(top, bottom) << "nothing drawn";
    EXPECT_GE(bottom - top, 7) << "too small to judge";
    // Filled in, no row between them is lighter than a third of full ink.
    EXPECT_TRUE(std::any_of(top, bottom, [](int grey) { return grey >= 96; }))
        << "no light row between the stroke and the dot";
}

TEST_F(NewRecordDlgTest, OffersTheLastNameSelectedSoTypingReplacesIt)
{
    CMgNewRecordDlg dlg(record, row, description);
    dlg.show();
    EXPECT_EQ(dlg.focusWidget(), edit(dlg));
    EXPECT_EQ(edit(dlg)->text(), QString("あなた"));
    EXPECT_EQ(edit(dlg)->selectedText(), QString("あなた"));
    EXPECT_TRUE(buttonsEnabled(dlg));
    QTest::keyClicks(edit(dlg), "Bob");
    EXPECT_EQ(edit(dlg)->text(), QString("Bob"));
}

TEST_F(NewRecordDlgTest, ButtonsFollowTheEditAndEscStoresAnEmptyName)
{
    record.playerName[0] = '\0';
    CMgNewRecordDlg dlg(record, row, description);
    dlg.show();
    EXPECT_FALSE(buttonsEnabled(dlg));
    QTest::keyClick(edit(dlg), Qt::Key_Return);  // the default button is off: nothing happens
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClicks(edit(dlg), "x");
    EXPECT_TRUE(buttonsEnabled(dlg));
    QTest::keyClick(edit(dlg), Qt::Key_Backspace);
    EXPECT_FALSE(buttonsEnabled(dlg));
    QTest::keyClick(edit(dlg), Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), kMgIdCancel);
    enter(dlg);
    EXPECT_EQ(storedName(), "");
    EXPECT_EQ(rowName(), "");
}

TEST_F(NewRecordDlgTest, JapaneseNamesComeThroughTheInputMethod)
{
    record.playerName[0] = '\0';
    CMgNewRecordDlg dlg(record, row, description);
    dlg.show();
    commit(edit(dlg), "山田");
    EXPECT_EQ(edit(dlg)->text(), QString("山田"));
    EXPECT_TRUE(buttonsEnabled(dlg));
    commit(edit(dlg), "😀");  // CP932 has no such character: refused
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, "é");  // nor this one
    QApplication::sendEvent(edit(dlg), &typed);
    EXPECT_EQ(edit(dlg)->text(), QString("山田"));
    commit(edit(dlg), "ﾎﾟﾛ");
    dlg.done(kMgIdCancel);
    enter(dlg);
    EXPECT_EQ(storedName(), "山田ﾎﾟﾛ");
    EXPECT_EQ(rowName(), "山田ﾎﾟﾛ");
}

// The edit takes no more than the record's 16 bytes keep, so what it shows
// is what is stored: a double-byte letter counts two, text past the limit is
// cut at the caret as it comes in, and what is already there stays.
TEST_F(NewRecordDlgTest, TheEditHoldsAtMostSixteenBytesAndShowsWhatIsStored)
{
    const struct {
        const char* before;  // in the edit, caret at `caret`
        int caret;
        std::vector<const char*> typed;  // commits, one after the other
        const char* shown;
    } cases[] = {
        {"", 0, {"aあいうえおかきくけ"}, "aあいうえおかき"},  // the 8th would split byte 16
        {"", 0, {"あいうえおかきくけこ"}, "あいうえおかきく"},
        {"", 0, {"abcdefghijklmnopqrst"}, "abcdefghijklmnop"},
        {"", 0, std::vector<const char*>(16, "ぽ"), "ぽぽぽぽぽぽぽぽ"},  // typed one by one
        {"abcdefghijklmnop", 2, {"あ", "x"}, "abcdefghijklmnop"},
        {"あいうえおかき", 0, {"xyz"}, "xyあいうえおかき"},
        {"あいうえおかき", 7, {"ｱｲｳ"}, "あいうえおかきｱｲ"},
    };
    for (const auto& c : cases) {
        CMgNewRecordDlg dlg(record, row, description);
        dlg.show();
        edit(dlg)->setText(QString::fromUtf8(c.before));
        edit(dlg)->setCursorPosition(c.caret);
        for (const char* typed : c.typed) commit(edit(dlg), QString::fromUtf8(typed));
        EXPECT_EQ(edit(dlg)->text().toStdString(), c.shown) << c.before << " + " << c.typed[0];
        QTest::keyClick(edit(dlg), Qt::Key_Return);
        EXPECT_EQ(dlg.result(), kMgIdCancel) << "Enter presses the default OK";
        enter(dlg);
        EXPECT_EQ(storedName(), c.shown) << c.typed[0];
        EXPECT_EQ(rowName(), c.shown) << c.typed[0];
    }
}

TEST_F(NewRecordDlgTest, EachButtonAnswersTheTypedName)
{
    for (const int button : {kMgIdCancel, kMgIdOk}) {
        CMgNewRecordDlg dlg(record, row, description);
        onNextModal<CMgNewRecordDlg>([&](CMgNewRecordDlg* shown) {
            QTest::keyClicks(edit(*shown), "Kai");
            QTest::mouseClick(shown->control(button), Qt::LeftButton);
        });
        EXPECT_EQ(dlg.exec(), button);
        EXPECT_EQ(dlg.name(), "Kai");
        enter(dlg);
        EXPECT_EQ(rowName(), "Kai");
    }
}

}  // namespace
