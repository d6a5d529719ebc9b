#include "core/categories/category_colors.h"
#include "design_system/category_style.h"
#include "design_system/fm_tokens.h"
#include "design_system/surface_tokens.h"
#include "design_system/app_accent.h"

#include <QFont>
#include <QFontMetricsF>

#include <gtest/gtest.h>

// The table itself is the core's (tests/core/categories/category_colors_test.cpp); the style
// carries its icon and colour for a name as QML reads them.
TEST(CategoryStyle, CarriesTheCoreTablesIconAndColourOfTheTrimmedName)
{
    EXPECT_EQ(CategoryStyle::of(QStringLiteral(" 公文 ")),
              (CategoryStyle{QStringLiteral("description"), argbColor(0xFF5856D6)}));
    EXPECT_EQ(CategoryStyle::of(QString()),
              (CategoryStyle{QStringLiteral("category_outlined"), argbColor(0xFF0A84FF)}));
    for (const char *name : {"会议", "外出 ", "用章", "物资", "日程", "任务", "培训"}) {
        const QString category = QString::fromUtf8(name);
        EXPECT_EQ(CategoryStyle::of(category), (CategoryStyle{categoryIconOf(category), categoryColorOf(category)}))
            << name;
        EXPECT_EQ(CategoryStyle::colorOf(category), categoryColorOf(category)) << name;
    }
}

TEST(FmTokens, FileTypeColourByLowerCaseExtension)
{
    const std::pair<const char *, quint32> cases[] = {
        {"m4a", 0xFF0D9488},  {"opus", 0xFF0D9488}, {"3gp", 0xFF0D9488}, {"docx", 0xFF2563EB}, {"md", 0xFF2563EB},
        {"pdf", 0xFFDC2626},  {"csv", 0xFF16A34A},  {"xls", 0xFF16A34A}, {"ppt", 0xFFEA580C},  {"heic", 0xFF7C3AED},
        {"jpeg", 0xFF7C3AED}, {"zip", 0xFF6B7280},  {"", 0xFF6B7280},    {"PDF", 0xFF6B7280},  {".pdf", 0xFF6B7280},
    };
    for (const auto &[extension, color] : cases)
        EXPECT_EQ(FmTokens::typeColorOf(QLatin1String(extension)), argbColor(color)) << extension;
}

TEST(FmTokens, DueTonesUseTheirPaletteColourOnItselfAtTwelvePercent)
{
    const AppPalette &p = AppPalette::dark();
    const std::pair<FmDueTone, QColor> cases[] = {
        {FmDueTone::overdue, p.danger},
        {FmDueTone::soon, p.warning},
        {FmDueTone::done, p.success},
        {FmDueTone::ignored, p.inkSecondary},
    };
    for (const auto &[tone, color] : cases)
        EXPECT_EQ(FmTokens::dueToneStyle(tone, p), (SemStyle{color, withOpacity(color, 0.12)}));
}

TEST(SaturateMatrix, OneIsTheIdentityAndZeroGivesLuminance)
{
    const std::array<double, 20> identity = saturateMatrix(1);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 5; ++column)
            EXPECT_NEAR(identity[row * 5 + column], row == column ? 1.0 : 0.0, 1e-12) << row << "," << column;
    }
    const std::array<double, 20> grey = saturateMatrix(0);
    for (int row = 0; row < 3; ++row) {
        EXPECT_DOUBLE_EQ(grey[row * 5 + 0], 0.213);
        EXPECT_DOUBLE_EQ(grey[row * 5 + 1], 0.715);
        EXPECT_DOUBLE_EQ(grey[row * 5 + 2], 0.072);
    }
    const std::array<double, 20> boosted = saturateMatrix(1.6);
    EXPECT_NEAR(boosted[0], 0.213 + 0.787 * 1.6, 1e-12);
    EXPECT_NEAR(boosted[6], 0.715 + 0.285 * 1.6, 1e-12);
    EXPECT_NEAR(boosted[12], 0.072 + 0.928 * 1.6, 1e-12);
}

TEST(GlassStyle, LevelsTakeFillBorderAndShadowFromThePalette)
{
    for (const AppPalette *p : {&AppPalette::light(), &AppPalette::dark()}) {
        EXPECT_EQ(glassStyle(GlassLevel::g1, *p).fill, p->glass1Fill);
        EXPECT_EQ(glassStyle(GlassLevel::g1, *p).border, p->glass1Border);
        EXPECT_EQ(glassStyle(GlassLevel::g1, *p).shadow, p->shadowRaised);
        EXPECT_EQ(glassStyle(GlassLevel::g2, *p).fill, p->glass2Fill);
        EXPECT_EQ(glassStyle(GlassLevel::g2, *p).border, p->glass2Border);
        EXPECT_EQ(glassStyle(GlassLevel::g2, *p).shadow, p->shadowSoft);
        EXPECT_EQ(glassStyle(GlassLevel::g3, *p).fill, p->glass3Fill);
        EXPECT_EQ(glassStyle(GlassLevel::g3, *p).border, p->glass3Border);
        EXPECT_EQ(glassStyle(GlassLevel::g3, *p).shadow, p->shadowSoft);
        EXPECT_DOUBLE_EQ(glassStyle(GlassLevel::g2, *p).saturation, p->glassSaturation);
    }
    EXPECT_EQ(glassStyle(GlassLevel::g2, AppPalette::light()).sheenTop, argbColor(0x59FFFFFF));
    EXPECT_EQ(glassStyle(GlassLevel::g2, AppPalette::dark()).sheenTop, argbColor(0x14FFFFFF));
}

TEST(GlassStyle, OnlyG1BlursUnlessTheCallerChooses)
{
    EXPECT_TRUE(glassBlurs(GlassLevel::g1, std::nullopt));
    EXPECT_FALSE(glassBlurs(GlassLevel::g2, std::nullopt));
    EXPECT_FALSE(glassBlurs(GlassLevel::g3, std::nullopt));
    EXPECT_TRUE(glassBlurs(GlassLevel::g2, true));
    EXPECT_FALSE(glassBlurs(GlassLevel::g1, false));
}

TEST(BrandMark, SizesGiveSideRadiusAndGlyph)
{
    EXPECT_EQ(brandMarkMetrics(BrandMarkSize::s30), (BrandMarkMetrics{30, 9, 17}));
    EXPECT_EQ(brandMarkMetrics(BrandMarkSize::s36), (BrandMarkMetrics{36, 11, 20}));
    EXPECT_EQ(brandMarkMetrics(BrandMarkSize::s72), (BrandMarkMetrics{72, 20, 40}));
    EXPECT_EQ(brandMarkGlyph(), QStringLiteral("枢"));
}

TEST(TodoPageTint, IsPrimaryAtFourPercentLightAndFiveAndAHalfDark)
{
    const AppPalette light = AppPalette::light().withAccent(AppAccent::green);
    const AppPalette dark = AppPalette::dark().withAccent(AppAccent::green);
    EXPECT_EQ(todoPageTint(light), withOpacity(light.primary, 0.04));
    EXPECT_EQ(todoPageTint(dark), withOpacity(dark.primary, 0.055));
}

TEST(ToastCardStyle, DarkCardWithTheFixedActionBlue)
{
    const ToastCardStyle light = toastCardStyle(AppPalette::light());
    const ToastCardStyle dark = toastCardStyle(AppPalette::dark().withAccent(AppAccent::seal));
    EXPECT_EQ(light.fill, messageCardFill(AppPalette::Brightness::light));
    EXPECT_EQ(dark.fill, messageCardFill(AppPalette::Brightness::dark));
    for (const ToastCardStyle &style : {light, dark}) {
        EXPECT_EQ(style.border, argbColor(0x1AFFFFFF));
        EXPECT_EQ(style.accent, argbColor(0xFF409CFF));
        EXPECT_EQ(style.text, QColor(Qt::white));
        EXPECT_EQ(style.shadow, (BoxShadow{argbColor(0x73000000), 0, 6, 16}));
    }
}

// Qt 6.4 cannot switch a font to its tabular figures, so numbers use a font whose plain
// digits are all one width; this machine must have one of its families.
TEST(FigureFont, DigitsAreAllOneWidthAtEveryWeight)
{
    for (int weight : {400, 700, 800}) {
        QFont font;
        font.setFamilies(figureFontFamilies());
        font.setPixelSize(14);
        font.setWeight(QFont::Weight(weight));
        const QFontMetricsF metrics(font);
        const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
        EXPECT_GT(zero, 0);
        for (char digit = '1'; digit <= '9'; ++digit)
            EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QLatin1Char(digit)), zero) << digit << " at weight " << weight;
        // Columns of counts line up whatever their digits.
        EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("1111")),
                         metrics.horizontalAdvance(QStringLiteral("8808")));
        EXPECT_TRUE(metrics.inFontUcs4(QLatin1Char('7').unicode()));
    }
}
