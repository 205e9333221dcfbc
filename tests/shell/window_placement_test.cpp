// Where the frame opens when its stored place does not fit the screens.
#include <gtest/gtest.h>

#include "shell/window_placement.h"

namespace {

struct PlacementCase {
    QRect window;
    QPoint expected;
};

// Two screens side by side, the primary's panel taking its top 30 rows.
TEST(WindowPlacementTest, KeptWhenItFitsElseMovedTheLeastElseCentred)
{
    const QList<QRect> areas{QRect(0, 30, 1280, 994), QRect(1280, 0, 1024, 768)};
    const PlacementCase table[] = {
        {{100, 100, 406, 361}, {100, 100}},       // fits
        {{874, 662, 800, 600}, {480, 424}},       // the scale-2 report: pulled back in
        {{1200, 50, 406, 361}, {1280, 50}},       // nearer on the second screen
        {{-300, -40, 406, 361}, {0, 30}},         // off the top-left corner
        {{30000, 30000, 406, 361}, {1898, 407}},  // far away: nearest corner that fits
        {{10, 10, 2000, 2000}, {-360, -473}},     // fits no screen: centred on the primary
    };
    for (const PlacementCase& c : table)
        EXPECT_EQ(c.expected, mgPlaceWindow(c.window, areas))
            << c.window.x() << "," << c.window.y();
}

}  // namespace
