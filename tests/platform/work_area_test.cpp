// The work area the default window position centres in.
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>

#include "platform/headless/fixed_work_area.h"
#include "platform/qt/work_area_qt.h"

namespace {

// setWorkArea swaps the area that workArea() answers for the whole process, and passing nullptr
// goes back to kFallbackWorkArea, so the test ends with the process in the state it found it.
TEST(WorkArea, ProcessWideAreaIsReplaceableAndRestorable)
{
    EXPECT_EQ(pq::workArea().size().width, pq::kFallbackWorkArea.width);
    pq::FixedWorkArea fixed({1280, 984});
    pq::setWorkArea(&fixed);
    EXPECT_EQ(pq::workArea().size().height, 984);
    // workArea() reads the installed object on every call, so a later set on it is seen without
    // installing it again.
    fixed.set({640, 480});
    EXPECT_EQ(pq::workArea().size().width, 640);
    pq::setWorkArea(nullptr);
    EXPECT_EQ(pq::workArea().size().height, pq::kFallbackWorkArea.height);
}

TEST(WorkArea, ScreenAreaNeedsAGuiApplication)
{
    // With no GUI application yet, the screen area answers the fallback size; once one exists, the
    // same object follows the primary screen's available geometry.
    pq::ScreenWorkArea screen;
    EXPECT_EQ(screen.size().width, pq::kFallbackWorkArea.width);

    int argc = 1;
    char name[] = "work_area_test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);  // offscreen platform under ctest
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(screen.size().width, available.width());
    EXPECT_EQ(screen.size().height, available.height());
}

}  // namespace
