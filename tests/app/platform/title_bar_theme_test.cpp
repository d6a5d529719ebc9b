#include "design_system/theme.h"
#include "platform/title_bar_theme.h"

#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>

// The tests run offscreen, a window system that takes no title bar hint: following the look
// is then a quiet no-op.
TEST(TitleBarTheme, WhereTheWindowSystemTakesNoHintNothingIsSetAndNothingBreaks)
{
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        GTEST_SKIP() << "the X11 hint is tested on its own display (tests/app/title_bar_theme_x11_test.cpp)";
    QWindow window;
    window.create();
    EXPECT_FALSE(TitleBarTheme::apply(&window, true));
    EXPECT_FALSE(TitleBarTheme::apply(nullptr, false));
    Theme theme;
    TitleBarTheme::follow(&theme, &window);
    theme.setDark(true);
    EXPECT_TRUE(theme.dark());
}
