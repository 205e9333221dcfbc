// The frame keeps the player record in the user's profile: loaded
// when the window is shown, counted into while it runs, saved when it goes.
// The configuration folder is a temporary one, never the user's own.
#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <regex>

#include "platform/qt/profile_store_qt.h"
#include "records/mg_record_io.h"
#include "shell/frame_fixture.h"

namespace {

constexpr char kTitle[] = "ポロッタ";
constexpr char kProductCode[] = "PQ210";

class DesktopRecordTest : public FrameFixture {
protected:
    // A new run of the program, shown and through its start-up step.
    void startSession()
    {
        ready();
        ASSERT_TRUE(frame->initialised());
    }
    void endSession()
    {
        frame->destroy();
        QApplication::processEvents();
    }
    void playFor(uint32_t ms)
    {
        clock.advance(ms);
        frame->command(kCmdReset);
    }
    QPoint windowPosition()
    {
        QApplication::processEvents();
        return frame->pos();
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
};

TEST_F(DesktopRecordTest, ClicksAndPlayTimeAddUpAcrossRuns)
{
    startSession();
    click();  // starts a game
    click(Qt::RightButton);
    playFor(1500);
    endSession();

    startSession();
    EXPECT_EQ(2u, frame->record().info().totalClicks);
    EXPECT_EQ(1500u, frame->record().info().totalPlayMs);
    click();
    playFor(250);
    click();
    clock.advance(700);  // a game still going at exit keeps its clicks and its time
    endSession();

    const MgInfo stored = storedRecord();
    EXPECT_EQ(4u, stored.totalClicks);
    EXPECT_EQ(2450u, stored.totalPlayMs);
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

    frame->move(150, 90);
    EXPECT_EQ(QPoint(150, 90), windowPosition());
    endSession();

    startSession();
    EXPECT_EQ(150, frame->record().info().windowX);
    EXPECT_EQ(90, frame->record().info().windowY);
    EXPECT_EQ(QPoint(150, 90), windowPosition());
}

TEST_F(DesktopRecordTest, APositionPartlyOffTheScreenIsMovedTheLeastToFit)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    storeRecord(firstRunRecord(area.right() - 100, 30000));
    startSession();
    const QRect outer = frame->frameGeometry();
    EXPECT_EQ(QPoint(area.right() + 1 - outer.width(), area.bottom() + 1 - outer.height()),
              windowPosition());
}

// A damaged record is not lost without a word: the file as it was is kept
// beside the profile and stderr says where.
TEST_F(DesktopRecordTest, ADamagedRecordGivesTheDefaultsAndIsReplacedAtExit)
{
    const std::string profile =
        pq::DesktopProfileStore(kMgProfileOrganisation, kTitle).profilePath();
    const std::string damaged = "; mine\n[mgInfo]\nPQ210=damaged\n";
    writeTextFile(profile, damaged);
    testing::internal::CaptureStderr();
    startSession();
    const std::string said = testing::internal::GetCapturedStderr();
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(home.makerFolder()))
        if (entry.path().filename().string().starts_with("ポロッタ.conf.broken-"))
            copies.push_back(entry.path().string());
    ASSERT_EQ(1u, copies.size());
    EXPECT_TRUE(std::regex_match(copies[0], std::regex(".*\\.broken-[0-9]{8}-[0-9]{6}")))
        << copies[0];
    EXPECT_EQ(damaged, readTextFile(copies[0]));
    EXPECT_NE(std::string::npos, said.find("does not decode")) << said;
    EXPECT_NE(std::string::npos, said.find(copies[0])) << said;

    const MgInfo& loaded = frame->record().info();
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
    CMgFrame empty{nullptr};
    EXPECT_FALSE(empty.showFrame());
    empty.destroy();
    pq::DesktopProfileStore store(kMgProfileOrganisation, kTitle);
    EXPECT_FALSE(store.readProfileString(kMgProfileSection, kProductCode).has_value());
}

TEST_F(DesktopRecordTest, AFailedSaveIsToldOnStderrAndInABox)
{
    storeRecord(firstRunRecord(40, 30));
    startSession();
    click();
    // The maker's folder turns into a file: nothing can be written there.
    std::filesystem::remove_all(home.makerFolder());
    writeTextFile(home.makerFolder(), "not a folder");
    BoxCloser boxes;
    testing::internal::CaptureStderr();
    endSession();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find("can't save the player record")) << said;
    EXPECT_EQ(
        std::vector<std::string>{
            "記録を保存できませんでした。前に保存した記録はそのまま残っています。"},
        boxes.texts);
}

// A record file far larger than any the game writes is not loaded (the run
// starts from the defaults, and stderr says why) and is left as it is: the
// save at exit fails as any save would.
TEST_F(DesktopRecordTest, ARecordFileOverOneMebibyteIsLeftAsItIs)
{
    MgInfo big = firstRunRecord(40, 30);
    big.totalClicks = 1234;
    storeRecord(big);
    const std::string profile =
        pq::DesktopProfileStore(kMgProfileOrganisation, kTitle).profilePath();
    std::string text = readTextFile(profile) + ";";
    text += std::string((2u << 20) - text.size() - 1, 'x') + "\n";
    writeTextFile(profile, text);

    testing::internal::CaptureStderr();
    startSession();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, said.find(profile + " is 2097152 bytes, more than the 1 MiB"))
        << said;
    EXPECT_EQ(0u, frame->record().info().totalClicks);
    click();
    BoxCloser boxes;
    testing::internal::CaptureStderr();
    endSession();
    EXPECT_NE(std::string::npos,
              testing::internal::GetCapturedStderr().find("can't save the player record"));
    EXPECT_EQ(1u, boxes.texts.size());
    EXPECT_TRUE(readTextFile(profile) == text) << "the file was changed";
}

// The player closes the new-record dialog with `name` typed in.
void enterNameWhenAsked(const QString& name, QObject* guard)
{
    QTimer::singleShot(20, guard, [name, guard] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QLineEdit* edit = dialog ? dialog->findChild<QLineEdit*>() : nullptr;
        if (!edit) return enterNameWhenAsked(name, guard);
        edit->setText(name);
        dialog->done(2);
    });
}

TEST_F(DesktopRecordTest, AResultThatMakesTheTableIsSavedAsSoonAsTheNameIsIn)
{
    storeRecord(firstRunRecord(40, 30));
    startSession();
    QObject guard;
    enterNameWhenAsked(QStringLiteral("ぽろ"), &guard);
    frame->reportResult("12.34", 8766);
    QApplication::processEvents();  // WM_MG_RESULT: the dialog runs and closes

    const MgInfo stored = storedRecord();  // before any exit
    EXPECT_STREQ("12.34", stored.scores[0].scoreText);
    EXPECT_STREQ("\x82\xDB\x82\xEB", stored.scores[0].name);  // ぽろ in Shift-JIS
    EXPECT_STREQ("\x82\xDB\x82\xEB", stored.playerName);
}

}  // namespace
