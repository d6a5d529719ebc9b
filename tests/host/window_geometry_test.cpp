#include "window_geometry.h"

#include <gtest/gtest.h>

struct GeometryCase
{
    const char *name;
    QRect available;
    QRect expected;
};

class InitialGeometry : public ::testing::TestWithParam<GeometryCase>
{};

// The client area, with the frame room around it, lies inside the free area of the screen,
// centred, at most 1440 x 900.
TEST_P(InitialGeometry, IsCappedAndCentredWithRoomForTheFrameInTheFreeArea)
{
    const GeometryCase &c = GetParam();
    const QRect got = initialWindowGeometry(c.available);
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(c.available.contains(got.marginsAdded(kWindowFrameRoom)));
}

INSTANTIATE_TEST_SUITE_P(Screens, InitialGeometry,
                         ::testing::Values(GeometryCase{"wide", {0, 0, 1920, 1080}, {240, 106, 1440, 900}},
                                           GeometryCase{"wideWithTopBar", {0, 32, 1920, 1048}, {240, 122, 1440, 900}},
                                           GeometryCase{"exactlyTheCap", {0, 0, 1440, 900}, {8, 40, 1424, 852}},
                                           GeometryCase{"capWithTopBar", {0, 27, 1440, 873}, {8, 67, 1424, 825}},
                                           GeometryCase{"laptop", {0, 0, 1366, 768}, {8, 40, 1350, 720}},
                                           GeometryCase{"laptopWithBottomPanel", {0, 0, 1366, 720}, {8, 40, 1350, 672}},
                                           GeometryCase{"oddMargin", {0, 0, 1457, 949}, {8, 40, 1440, 900}},
                                           GeometryCase{"tall", {0, 0, 1280, 1024}, {8, 78, 1264, 900}},
                                           GeometryCase{"leftDock", {70, 0, 1850, 1080}, {275, 106, 1440, 900}},
                                           GeometryCase{"secondScreen", {1920, 0, 1366, 768}, {1928, 40, 1350, 720}}),
                         [](const ::testing::TestParamInfo<GeometryCase> &info) {
                             return std::string(info.param.name);
                         });

struct FreeAreaCase
{
    const char *name;
    QRect screen;
    QRect available;
    bool namesFreeArea;
    QRect expected;
};

class FreeArea : public ::testing::TestWithParam<FreeAreaCase>
{};

// The free area the platform names is taken as it is; where it names none (Wayland gives the
// whole screen), room is kept for the usual panels, so that the first window with its frame
// fits beside a 32 to 52 pixel panel at the top or the bottom.
TEST_P(FreeArea, KeepsRoomForPanelsWhereThePlatformNamesNone)
{
    const FreeAreaCase &c = GetParam();
    const QRect got = screenFreeArea(c.screen, c.available, c.namesFreeArea);
    EXPECT_EQ(got, c.expected);
    if (!c.namesFreeArea) {
        const QRect window = initialWindowGeometry(got).marginsAdded(kWindowFrameRoom);
        EXPECT_LE(window.height() + 52, c.screen.height());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FreeArea,
    ::testing::Values(
        FreeAreaCase{"x11WithPanel", {0, 0, 1366, 768}, {0, 32, 1366, 736}, true, {0, 32, 1366, 736}},
        FreeAreaCase{"x11WithoutWindowManager", {0, 0, 1366, 768}, {0, 0, 1366, 768}, true, {0, 0, 1366, 768}},
        FreeAreaCase{"waylandLaptop", {0, 0, 1366, 768}, {0, 0, 1366, 768}, false, {0, 28, 1366, 712}},
        FreeAreaCase{"waylandSecondScreen", {1920, 0, 1440, 900}, {1920, 0, 1440, 900}, false, {1920, 28, 1440, 844}},
        FreeAreaCase{"waylandNamingAnArea", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, false, {0, 0, 1920, 1040}}),
    [](const ::testing::TestParamInfo<FreeAreaCase> &info) { return std::string(info.param.name); });
