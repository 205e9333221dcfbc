// The link label: what a click opens, the colours of its states, the
// failure box, and fitting to its text by alignment.
#include <gtest/gtest.h>

#include <QCursor>
#include <QMessageBox>
#include <QTimer>

#include "common/qt_test_app.h"
#include "controls/link_label.h"
#include "controls/widget_events.h"
#include "platform/headless/recording_url_opener.h"

namespace {

using namespace widget_events;

class LinkLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pq::setUrlOpener(&opener);
        QCursor::setPos(-500, -500);  // not over the labels as they appear
        window.resize(300, 100);
        showActive(&window);
    }
    void TearDown() override { pq::setUrlOpener(nullptr); }

    // Closes the next modal box and keeps its caption and text.
    void answerNextBox()
    {
        // The single shot is queued before press and runs inside the box's own modal loop, since
        // press does not return until the box closes; with no modal box up it does nothing.
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            boxes.push_back(box->windowTitle() + QLatin1Char('|') + box->text());
            boxIcon = box->icon();
            box->accept();
        });
    }

    QtAppFirst app;
    pq::RecordingUrlOpener opener;
    QWidget window;
    QStringList boxes;
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
};

TEST_F(LinkLabelTest, ALabelWithoutAnAddressOpensItsOwnText)
{
    auto* label = new CLinkLabel(QStringLiteral("http://moru-pikota.example/"), &window);
    label->show();
    EXPECT_TRUE(label->font().underline());
    EXPECT_EQ(Qt::PointingHandCursor, label->cursor().shape());
    EXPECT_EQ(QStringLiteral("http://moru-pikota.example/"), label->toolTip());

    // With no address set, a click opens the label's own text, and the tooltip shows that text
    // too.
    press(label);
    ASSERT_EQ(1u, opener.opened.size());
    EXPECT_EQ("http://moru-pikota.example/", opener.opened[0]);
    EXPECT_TRUE(label->isVisited());
    EXPECT_EQ(0x400404u, label->textColour());
}

TEST_F(LinkLabelTest, VersionDialogColoursStayBlueAfterOpeningAndTurnRedUnderThePointer)
{
    auto* label = new CLinkLabel(QStringLiteral("shown text"), &window);
    label->SetColours(0xFF1010, 0xFF1010, 0x1010FF);
    label->SetURL(QStringLiteral("http://home.example/"),
                  QStringLiteral("モルピコタ ホームページ"));
    label->show();
    EXPECT_EQ(QStringLiteral("モルピコタ ホームページ"), label->toolTip());
    EXPECT_EQ(QColor(0x10, 0x10, 0xFF), label->palette().color(QPalette::WindowText));

    enter(label);
    EXPECT_EQ(0x1010FFu, label->textColour());
    EXPECT_EQ(QColor(0xFF, 0x10, 0x10), label->palette().color(QPalette::WindowText));
    press(label);
    EXPECT_EQ(std::vector<std::string>{"http://home.example/"}, opener.opened);
    leave(label);
    EXPECT_EQ(0xFF1010u, label->textColour());

    // Traced: after leaving, textColour() is the second argument, 0xFF1010. Changing only that
    // argument to 0x123456 changes it, while hovering still gives the third, 0x1010FF, so each -1
    // kept its colour.
    label->SetColours(-1, 0x123456, -1);  // -1 keeps a colour
    EXPECT_EQ(0x123456u, label->textColour());
    enter(label);
    EXPECT_EQ(0x1010FFu, label->textColour());
}

TEST_F(LinkLabelTest, AFailedOpenSaysSoAndShowsTheNormalColourAgain)
{
    auto* label = new CLinkLabel(QStringLiteral("http://home.example/"), &window);
    label->show();
    press(label);
    ASSERT_TRUE(label->isVisited());

    // The opener now reports failure, so the next press brings up the error box, clears the
    // visited state and drops textColour() back to 0xFF1010.
    opener.accept = false;
    answerNextBox();
    press(label);
    EXPECT_EQ(QStringList{QStringLiteral("エラー|リンクのオープンに失敗しました")}, boxes);
    EXPECT_EQ(QMessageBox::Critical, boxIcon);
    EXPECT_FALSE(label->isVisited());
    EXPECT_EQ(0xFF1010u, label->textColour());
}

struct FitCase {
    Qt::Alignment alignment;
    bool autoSize;
};

TEST_F(LinkLabelTest, FitsToItsTextByAlignment)
{
    // The first four cases fit the label to its text, and the last one checks that without
    // autoSize the given geometry is kept.
    const FitCase table[] = {
        {Qt::AlignLeft | Qt::AlignTop, true},         {Qt::AlignHCenter | Qt::AlignTop, true},
        {Qt::AlignRight | Qt::AlignTop, true},        {Qt::AlignLeft | Qt::AlignVCenter, true},
        {Qt::AlignHCenter | Qt::AlignVCenter, false},
    };
    for (const FitCase& c : table) {
        CLinkLabel label(QStringLiteral("http://x.example/"), &window);
        label.setAlignment(c.alignment);
        label.autoSize = c.autoSize;
        const QRect given(10, 20, 201, 41);
        label.setGeometry(given);
        label.SetURL(QStringLiteral("http://x.example/"));

        const QSize text = QFontMetrics(label.font()).size(Qt::TextSingleLine, label.text());
        QRect expected = given;
        if (c.autoSize) {
            if (c.alignment & Qt::AlignVCenter) {
                // Worked example: a text height of 16 gives d = (41 - 16) / 2 = 12, so the label
                // becomes 41 - 24 = 17 high, because integer division leaves the odd pixel in the
                // label.
                const int d = (41 - text.height()) / 2;
                expected.adjust(0, d, 0, -d);
            } else {
                // Top alignment keeps the top edge and shrinks the height to the text's.
                expected.setHeight(text.height());
            }
            // Left alignment leaves the width at 201; only centring and right alignment change it.
            if (c.alignment & Qt::AlignHCenter) {
                const int d = (201 - text.width()) / 2;
                expected.adjust(d, 0, -d, 0);
            } else if (c.alignment & Qt::AlignRight) {
                // Right alignment keeps the right edge at 10 + 201 - 1 = 210 and moves the left
                // edge in until the width equals the text's width.
                expected.setLeft(given.left() + 201 - text.width());
            }
        }
        EXPECT_EQ(expected, label.geometry()) << int(c.alignment) << " " << c.autoSize;
    }
}

}  // namespace
