// Where the main window opens: the default size, the saved placement fitted
// to the screen, and window.dat.
#include "shell/windowplacement.h"

#include "support/workdir.h"

#include <gtest/gtest.h>

namespace {

const QRect kLaptop(0, 0, 1366, 768);

TEST(WindowPlacement, DefaultSizeFitsALaptopScreen)
{
    EXPECT_EQ(DefaultWindowSize(kLaptop), QSize(1300, 690));
    EXPECT_EQ(DefaultWindowSize(QRect(0, 0, 1920, 1080)), QSize(1300, 690));
    // A smaller screen: the frame still fits.
    EXPECT_EQ(DefaultWindowSize(QRect(0, 0, 1024, 600)), QSize(1008, 560));
    const WindowPlacement centred = PlaceWindow(std::nullopt, kLaptop);
    EXPECT_EQ(centred.size, QSize(1300, 690));
    EXPECT_EQ(centred.pos, QPoint(25, 19));
    EXPECT_FALSE(centred.maximized);
}

TEST(WindowPlacement, SavedPlacementIsFittedToTheScreen)
{
    const struct {
        const char* name;
        WindowPlacement saved;
        QRect available;
        WindowPlacement expected;
    } rows[] = {
        { "kept", { QPoint(40, 30), QSize(1000, 600), false }, kLaptop,
            { QPoint(40, 30), QSize(1000, 600), false } },
        { "maximized_kept", { QPoint(40, 30), QSize(1000, 600), true }, kLaptop,
            { QPoint(40, 30), QSize(1000, 600), true } },
        // Saved on a larger screen: shrunk and moved onto this one.
        { "larger_than_the_screen", { QPoint(300, 200), QSize(1800, 1000), false }, kLaptop,
            { QPoint(0, 0), QSize(1350, 728), false } },
        // Saved on a second screen to the right that is gone.
        { "off_the_screen", { QPoint(2000, 100), QSize(800, 500), false }, kLaptop,
            { QPoint(550, 100), QSize(800, 500), false } },
        { "above_the_screen", { QPoint(100, -300), QSize(800, 500), false }, kLaptop,
            { QPoint(100, 0), QSize(800, 500), false } },
        // A desktop area that does not start at 0 (a panel at the top).
        { "below_a_panel", { QPoint(10, 5), QSize(800, 500), false }, QRect(0, 32, 1366, 736),
            { QPoint(10, 32), QSize(800, 500), false } },
    };
    for (const auto& row : rows)
        EXPECT_EQ(PlaceWindow(row.saved, row.available), row.expected) << row.name;
}

TEST(WindowPlacement, FileRoundTripAndDamagedFiles)
{
    TempWorkDir work;
    work.write("config-files/settings.dat", "");
    EXPECT_FALSE(ReadWindowPlacement());
    const WindowPlacement placement { QPoint(-8, 12), QSize(1200, 700), true };
    ASSERT_TRUE(WriteWindowPlacement(placement));
    EXPECT_EQ(work.read("config-files/window.dat"), QByteArray("-8;12;1200;700;1\n"));
    EXPECT_EQ(ReadWindowPlacement(), placement);
    for (const char* damaged : { "", "1;2;3;4", "1;2;3;4;5;6", "1;2;wide;4;0", "1;2;0;400;0",
             "1;2;300;-4;0", "1;2;300;400;2" }) {
        work.write("config-files/window.dat", damaged);
        EXPECT_FALSE(ReadWindowPlacement()) << damaged;
    }
}

} // namespace
