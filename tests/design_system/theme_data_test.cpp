/*
 * Checks the themes built from an accent colour. The palette must be the base palette with that
 * accent, and the colour scheme and control colours are then compared with this same palette or
 * with fixed ARGB values. The text styles are built from three marker colours, and the font lists
 * are checked for their order.
 */
#include "design_system/theme_data.h"
#include "design_system/app_accent.h"

#include <gtest/gtest.h>

TEST(BuildTheme, LightColourSchemeComesFromTheAccentedPalette)
{
    const ThemeData theme = buildLightTheme(AppAccent::cyan);
    EXPECT_EQ(theme.palette, AppPalette::light().withAccent(AppAccent::cyan));
    const ColorScheme &s = theme.colorScheme;
    EXPECT_EQ(s.primary, argbColor(0xFF32ADE6));
    EXPECT_EQ(s.onPrimary, QColor(Qt::white));
    EXPECT_EQ(s.secondary, theme.palette.success);
    EXPECT_EQ(s.onSecondary, QColor(Qt::black));
    EXPECT_EQ(s.error, theme.palette.danger);
    EXPECT_EQ(s.onError, QColor(Qt::white));
    EXPECT_EQ(s.surface, QColor(Qt::white));
    EXPECT_EQ(s.onSurface, theme.palette.ink);
    EXPECT_EQ(s.background, QColor(Qt::white));
    EXPECT_EQ(s.onBackground, QColor(Qt::black));
}

TEST(BuildTheme, DarkColourSchemeComesFromTheAccentedPalette)
{
    const ThemeData theme = buildDarkTheme(AppAccent::seal);
    EXPECT_EQ(theme.palette, AppPalette::dark().withAccent(AppAccent::seal));
    const ColorScheme &s = theme.colorScheme;
    EXPECT_EQ(s.primary, argbColor(0xFFE0685A));
    EXPECT_EQ(s.onPrimary, argbColor(0xFF0B0F17));
    EXPECT_EQ(s.secondary, theme.palette.success);
    EXPECT_EQ(s.onSecondary, QColor(Qt::black));
    EXPECT_EQ(s.error, theme.palette.danger);
    // Black here, where the light theme has white; the primary colour too is paired with a dark
    // text colour in this theme.
    EXPECT_EQ(s.onError, QColor(Qt::black));
    EXPECT_EQ(s.surface, argbColor(0xFF0E1620));
    EXPECT_EQ(s.onSurface, theme.palette.ink);
    EXPECT_EQ(s.background, argbColor(0xFF121212));
    EXPECT_EQ(s.onBackground, QColor(Qt::white));
}

TEST(BuildTheme, SharedControlsTakeTheirColoursFromThePalette)
{
    // Both themes go through the same expectations, each against its own palette, so a control
    // that took a colour from the other theme would show.
    for (const ThemeData &theme : {buildLightTheme(AppAccent::purple), buildDarkTheme(AppAccent::purple)}) {
        const AppPalette &p = theme.palette;
        EXPECT_EQ(theme.appBarTitle, (TextStyle{14.5, 800, 1.0, p.ink}));
        EXPECT_EQ(theme.dividerColor, p.hairline);
        EXPECT_EQ(theme.inputField.fill, p.glass2Fill);
        EXPECT_EQ(theme.inputField.border, p.glass2Border);
        EXPECT_EQ(theme.inputField.focusedBorder, withOpacity(p.primary, 0.45));
        EXPECT_DOUBLE_EQ(theme.inputField.focusedBorderWidth, 1.2);
        EXPECT_EQ(theme.inputField.hint.color, p.inkTertiary);
        EXPECT_EQ(theme.progressColor, p.primary);
        EXPECT_EQ(theme.snackBarBackground, messageCardFill(p.brightness));
    }
    // The first byte is the alpha: 0xF0 is 240 of 255, about 94 percent, and 0xF5 is about 96
    // percent, so the card lets a little of the background through.
    EXPECT_EQ(messageCardFill(AppPalette::Brightness::light), argbColor(0xF01C1F26));
    EXPECT_EQ(messageCardFill(AppPalette::Brightness::dark), argbColor(0xF51E2430));
}

TEST(BuildTheme, TextThemeHasTheTenStylesInTheInkColours)
{
    // The three colours differ by one step of blue, too little to see but enough for an exact
    // comparison to tell which ink a style took.
    const TextTheme t = buildTextTheme(argbColor(0xFF000001), argbColor(0xFF000002), argbColor(0xFF000003));
    const QColor ink = argbColor(0xFF000001), secondary = argbColor(0xFF000002), tertiary = argbColor(0xFF000003);
    // bodyMedium is the one style in the secondary ink; bodySmall, labelMedium and labelSmall take
    // the tertiary ink.
    const std::pair<TextStyle, TextStyle> cases[] = {
        {t.headlineLarge, {26, 800, 1.25, ink}},    {t.headlineMedium, {22, 800, 1.3, ink}},
        {t.titleLarge, {15, 700, 1.4, ink}},        {t.titleMedium, {14.5, 700, 1.4, ink}},
        {t.bodyLarge, {13, 600, 1.5, ink}},         {t.bodyMedium, {13, 500, 1.5, secondary}},
        {t.bodySmall, {11.5, 500, 1.4, tertiary}},  {t.labelLarge, {10.5, 600, 1.3, ink}},
        {t.labelMedium, {9.5, 600, 1.3, tertiary}}, {t.labelSmall, {9, 700, 1.3, tertiary}},
    };
    // The size printed on a failure points to the style, except that 13 stands for both bodyLarge
    // and bodyMedium.
    for (const auto &[actual, expected] : cases)
        EXPECT_EQ(actual, expected) << expected.size;
    EXPECT_EQ(buildDarkTheme(AppAccent::blue).textTheme.bodyMedium.color, AppPalette::dark().inkSecondary);
}

TEST(BuildTheme, FontFallbacksEndWithAFamilyThatRendersChineseOnLinux)
{
    // The order matters, since Qt tries the families from first to last and moves on when one is
    // missing.
    const QStringList expected{QStringLiteral("PingFang SC"), QStringLiteral("Hiragino Sans GB"),
                               QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")};
    EXPECT_EQ(textFontFamilies(), expected);
    EXPECT_EQ(buildLightTheme(AppAccent::blue).fontFamilies, expected);
    EXPECT_EQ(brandGlyphFontFamilies().first(), QStringLiteral("Songti SC"));
    EXPECT_TRUE(brandGlyphFontFamilies().contains(QStringLiteral("Noto Serif CJK SC")));
    EXPECT_EQ(brandGlyphFontFamilies().last(), QStringLiteral("serif"));
}
