// The desktop session keeps the player record in the user's profile: loaded
// when the window is shown, counted into while it runs, saved when it goes.
// The configuration folder is a temporary one, never the user's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "shell/desktop_session.h"
#include "shell/qt_test_app.h"
#include "shell/recording_game.h"
#include "platform/clock.h"
#include "platform/qt/profile_store_qt.h"
#include "records/mg_record_io.h"
#include "records/temp_config_home.h"

namespace {

constexpr char kTitle[] = "ポロッタ";
constexpr char kProductCode[] = "PQ210";

class DesktopRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pq::setClock(&clock);
        clock.set(20000);
    }
    void TearDown() override
    {
        session.reset();
        pq::setClock(nullptr);
    }

    // A new run of the program, shown and through its start-up step.
    void startSession()
    {
        session.reset();
        session = std::make_unique<CMgDesktopSession>(std::make_unique<RecordingGame>(calls));
        ASSERT_TRUE(session->show());
        for (int i = 0; i < 100 && !session->host().initialised(); ++i)
            QApplication::processEvents();
        ASSERT_TRUE(session->host().initialised());
    }
    void endSession()
    {
        session->close();
        QApplication::processEvents();
    }
    void click(Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* view = session->mainWindow().view();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(200, 150), QPointF(200, 150), button,
                          button, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
    }
    void playFor(uint32_t ms)
    {
        clock.advance(ms);
        session->host().commandReset();
    }
    QPoint windowPosition()
    {
        QApplication::processEvents();
        return session->mainWindow().pos();
    }

    // What the profile holds now, as the next run would read it.
    MgInfo storedRecord()
    {
        pq::DesktopProfileStore store(kMgProfileOrganisation, kTitle);
        MgInfo record{};
        EXPECT_TRUE(MgLoadRecord(store, kProductCode, {800, 600}, record))
            << "the profile holds no valid record";
        return record;
    }
    void storeRecord(const MgInfo& record)
    {
        pq::DesktopProfileStore store(kMgProfileOrganisation, kTitle);
        ASSERT_TRUE(MgSaveRecord(store, kProductCode, record));
    }
    MgInfo firstRunRecord(int x, int y)
    {
        MgInfo record{};
        MgApplyDefaults(record, {800, 600});
        record.windowX = x;
        record.windowY = y;
        return record;
    }
    QPoint centredOnWorkArea()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        return {(area.width() - kMgDefaultFrameWidth) / 2,
                (area.height() - kMgDefaultFrameHeight) / 2};
    }

    QtAppFirst app;
    TempConfigHome home;
    pq::VirtualClock clock;
    std::vector<std::string> calls;
    std::unique_ptr<CMgDesktopSession> session;
};

TEST_F(DesktopRecordTest, ClicksAndPlayTimeAddUpAcrossRuns)
{
    startSession();
    click();  // starts a game
    click(Qt::RightButton);
    playFor(1500);
    endSession();

    startSession();
    EXPECT_EQ(2u, session->record().info().totalClicks);
    EXPECT_EQ(1500u, session->record().info().totalPlayMs);
    click();
    playFor(250);
    click();
    clock.advance(700);  // a game still going at exit keeps its clicks, not its time
    endSession();

    const MgInfo stored = storedRecord();
    EXPECT_EQ(4u, stored.totalClicks);
    EXPECT_EQ(1750u, stored.totalPlayMs);
}

TEST_F(DesktopRecordTest, TotalsWrapAround)
{
    MgInfo record = firstRunRecord(40, 30);
    record.totalClicks = 0xFFFFFFFFu;
    record.totalPlayMs = 0xFFFFFFF0u;
    storeRecord(record);

    startSession();
    click();
    click();
    playFor(100);
    endSession();

    const MgInfo stored = storedRecord();
    EXPECT_EQ(1u, stored.totalClicks);
    EXPECT_EQ(0x54u, stored.totalPlayMs);
}

TEST_F(DesktopRecordTest, TheWindowReopensWhereItWasClosed)
{
    storeRecord(firstRunRecord(120, 70));
    startSession();
    EXPECT_EQ(QPoint(120, 70), windowPosition());

    session->mainWindow().move(150, 90);
    EXPECT_EQ(QPoint(150, 90), windowPosition());
    endSession();

    startSession();
    EXPECT_EQ(150, session->record().info().windowX);
    EXPECT_EQ(90, session->record().info().windowY);
    EXPECT_EQ(QPoint(150, 90), windowPosition());
}

TEST_F(DesktopRecordTest, APositionOffEveryScreenStartsCentred)
{
    storeRecord(firstRunRecord(30000, 30000));
    startSession();
    EXPECT_EQ(centredOnWorkArea(), windowPosition());
}

TEST_F(DesktopRecordTest, ADamagedRecordGivesTheDefaultsAndIsReplacedAtExit)
{
    {
        pq::DesktopProfileStore store(kMgProfileOrganisation, kTitle);
        ASSERT_TRUE(store.writeProfileString(kMgProfileSection, kProductCode, "damaged"));
    }
    startSession();
    const MgInfo& loaded = session->record().info();
    EXPECT_EQ(centredOnWorkArea(), QPoint(loaded.windowX, loaded.windowY));
    EXPECT_EQ(centredOnWorkArea(), windowPosition());
    EXPECT_EQ(0u, loaded.totalClicks);
    EXPECT_STREQ(kMgDefaultPlayerName, loaded.playerName);
    click();
    endSession();

    const MgInfo stored = storedRecord();
    EXPECT_EQ(1u, stored.totalClicks);
    EXPECT_EQ(centredOnWorkArea(), QPoint(stored.windowX, stored.windowY));
}

TEST_F(DesktopRecordTest, NoRecordIsWrittenWithoutAGame)
{
    CMgDesktopSession empty{nullptr};
    EXPECT_FALSE(empty.show());
    empty.close();
    pq::DesktopProfileStore store(kMgProfileOrganisation, kTitle);
    EXPECT_FALSE(store.readProfileString(kMgProfileSection, kProductCode).has_value());
}

}  // namespace
