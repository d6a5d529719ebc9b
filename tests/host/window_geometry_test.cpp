#include "window_geometry.h"

#include <gtest/gtest.h>

struct GeometryCase
{
    QSize screen;
    QRect expected;
};

class InitialGeometry : public ::testing::TestWithParam<GeometryCase>
{
};

TEST_P(InitialGeometry, IsCappedAndCentredOnTheScreen)
{
    const GeometryCase &c = GetParam();
    EXPECT_EQ(initialWindowGeometry(c.screen), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, InitialGeometry,
                         ::testing::Values(
                             GeometryCase{{1920, 1080}, {240, 90, 1440, 900}},
                             GeometryCase{{1366, 768}, {0, 0, 1366, 768}},
                             GeometryCase{{1441, 900}, {0, 0, 1440, 900}},
                             GeometryCase{{1443, 903}, {1, 1, 1440, 900}},
                             GeometryCase{{1280, 1024}, {0, 62, 1280, 900}}),
                         [](const ::testing::TestParamInfo<GeometryCase> &info) {
                             return std::to_string(info.param.screen.width()) + "x"
                                    + std::to_string(info.param.screen.height());
                         });
