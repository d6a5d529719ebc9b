/*
 * Compares the light and dark palettes with tables of literal values, then checks which slots an
 * accent recolours and how the new values are derived. The tables split the slots by value type
 * into colours, foreground and background pairs, and shadows, and are read by name through Qt's
 * meta-object system, so they also prove that each slot is exposed as a property. The accent tests
 * use the C++ members directly and compare whole palettes to catch unwanted changes.
 */
#include "design_system/app_palette.h"
#include "design_system/app_accent.h"

#include <QMetaProperty>

#include <gtest/gtest.h>

namespace {

// Reads through readOnGadget because the palette is a plain value, not a QObject. An unknown name
// records a failure and gives an invalid QVariant, so the caller's loop goes on to the remaining
// slots.
QVariant slot(const AppPalette &palette, const char *name)
{
    const QMetaObject &meta = AppPalette::staticMetaObject;
    const int index = meta.indexOfProperty(name);
    // EXPECT rather than ASSERT, since ASSERT macros can only be used in functions that return
    // void.
    EXPECT_GE(index, 0) << name;
    return index < 0 ? QVariant() : meta.property(index).readOnGadget(&palette);
}

struct ColorSlot
{
    const char *name;
    // Written as 0xAARRGGBB with the alpha first: 0x290A84FF is the blue 0A84FF at alpha 41 of
    // 255.
    quint32 light;
    quint32 dark;
};

// Every single-colour slot, light and dark.
const ColorSlot kColorSlots[] = {
    {"primary", 0xFF0A84FF, 0xFF409CFF},
    {"success", 0xFF30B15C, 0xFF32D158},
    {"danger", 0xFFFF453A, 0xFFFF5F55},
    {"warning", 0xFFFF9F0A, 0xFFFFB340},
    {"muted", 0xFF8E8E93, 0xFF98A1AE},
    {"ink", 0xFF1C1F26, 0xFFF0F3F8},
    {"inkSecondary", 0xFF5B6472, 0xFFA9B4C4},
    {"inkTertiary", 0xFF98A1AE, 0xFF66707F},
    {"glass1Fill", 0x94FFFFFF, 0x8C1C212C},
    {"glass1Border", 0xBFFFFFFF, 0x1AFFFFFF},
    {"glass2Fill", 0xA3FFFFFF, 0x9E1E2430},
    {"glass2Border", 0xC7FFFFFF, 0x14FFFFFF},
    {"glass3Fill", 0xE5FFFFFF, 0xDB202632},
    {"glass3Border", 0xCCFFFFFF, 0x14FFFFFF},
    {"controlFill", 0xC7FFFFFF, 0x9E1E2430},
    {"hairline", 0x121C1F26, 0x12FFFFFF},
    {"seal", 0xFFB23328, 0xFFB23328},
    {"sealDeep", 0xFF8C211B, 0xFF8C211B},
    {"haloPrimary", 0x290A84FF, 0x140A84FF},
    {"haloWarm", 0x21FF9F0A, 0x10FF9F0A},
    {"faintFill", 0x121C1F26, 0x16FFFFFF},
    {"connectorLine", 0x1A1C1F26, 0x1FFFFFFF},
    {"accentGradientStart", 0xFF2E9BFF, 0xFF2E9BFF},
    {"accentGradientEnd", 0xFF0A6BFF, 0xFF0A6BFF},
};

struct SemSlot
{
    const char *name;
    quint32 lightFg, lightBg, darkFg, darkBg;
};

// In each row the background tint is the same in light and dark; only the foreground adapts, and
// semMuted keeps even that.
const SemSlot kSemSlots[] = {
    {"semSuccess", 0xFF1E8A44, 0x2430B15C, 0xFF32D158, 0x2430B15C},
    {"semDanger", 0xFFE0352B, 0x1FFF453A, 0xFFFF5F55, 0x1FFF453A},
    {"semWarning", 0xFFB36A00, 0x29FF9F0A, 0xFFFFB340, 0x29FF9F0A},
    {"semNeutral", 0xFF6E6E73, 0x298E8E93, 0xFF98A1AE, 0x298E8E93},
    {"semDangerSoft", 0xFFFF453A, 0x17FF453A, 0xFFFF5F55, 0x17FF453A},
    {"semWarningSoft", 0xFFFF9F0A, 0x1FFF9F0A, 0xFFFFB340, 0x1FFF9F0A},
    {"semMuted", 0xFF98A1AE, 0x1F8E8E93, 0xFF98A1AE, 0x1F8E8E93},
};

struct ShadowSlot
{
    const char *name;
    // Kept as a whole BoxShadow, so that one comparison covers colour, offset and blur.
    BoxShadow light;
    BoxShadow dark;
};

const ShadowSlot kShadowSlots[] = {
    {"shadowRaised", {argbColor(0x17383F58), 0, 6, 16}, {argbColor(0x73000000), 0, 6, 16}},
    {"shadowSoft", {argbColor(0x12383F58), 0, 4, 12}, {argbColor(0x59000000), 0, 4, 12}},
    {"sealShadow", {argbColor(0x4D8C211B), 0, 3, 9}, {argbColor(0x66B23328), 0, 3, 14}},
    {"accentGlow", {argbColor(0x590A6BFF), 0, 8, 18}, {argbColor(0x590A6BFF), 0, 8, 18}},
};

}  // namespace

// The tables hold 24 colours, 7 pairs and 4 shadows; with the two numbers, the page gradient and
// isDark that makes 39. A slot added to the palette fails this count until it is accounted for
// here.
TEST(AppPalette, ExposesItsThirtyNineSlotsByName)
{
    // brightness is read as isDark; the other 38 slots under their own names.
    EXPECT_EQ(AppPalette::staticMetaObject.propertyCount(), 39);
    EXPECT_FALSE(AppPalette::light().isDark());
    EXPECT_TRUE(AppPalette::dark().isDark());
    EXPECT_FALSE(slot(AppPalette::light(), "isDark").toBool());
}

TEST(AppPalette, ColourSlotsHoldTheLightAndDarkValues)
{
    for (const ColorSlot &expected : kColorSlots) {
        EXPECT_EQ(slot(AppPalette::light(), expected.name).value<QColor>(), argbColor(expected.light)) << expected.name;
        EXPECT_EQ(slot(AppPalette::dark(), expected.name).value<QColor>(), argbColor(expected.dark)) << expected.name;
    }
}

TEST(AppPalette, SemanticPairsHoldTheirForegroundOnBackground)
{
    for (const SemSlot &expected : kSemSlots) {
        const auto light = slot(AppPalette::light(), expected.name).value<SemStyle>();
        const auto dark = slot(AppPalette::dark(), expected.name).value<SemStyle>();
        // The parentheses keep the comma between the two colours from being read as a macro
        // argument separator.
        EXPECT_EQ(light, (SemStyle{argbColor(expected.lightFg), argbColor(expected.lightBg)})) << expected.name;
        EXPECT_EQ(dark, (SemStyle{argbColor(expected.darkFg), argbColor(expected.darkBg)})) << expected.name;
    }
}

TEST(AppPalette, ShadowsHoldColourOffsetAndBlur)
{
    for (const ShadowSlot &expected : kShadowSlots) {
        EXPECT_EQ(slot(AppPalette::light(), expected.name).value<BoxShadow>(), expected.light) << expected.name;
        EXPECT_EQ(slot(AppPalette::dark(), expected.name).value<BoxShadow>(), expected.dark) << expected.name;
    }
}

TEST(AppPalette, NumbersAndPageGradients)
{
    EXPECT_DOUBLE_EQ(AppPalette::light().glassSaturation, 1.6);
    EXPECT_DOUBLE_EQ(AppPalette::dark().glassSaturation, 1.4);
    EXPECT_DOUBLE_EQ(AppPalette::light().axisStrength, 1.0);
    EXPECT_DOUBLE_EQ(AppPalette::dark().axisStrength, 0.72);

    const PageGradient light = AppPalette::light().pageGradient;
    EXPECT_EQ(light.first, argbColor(0xFFE8F2FF));
    EXPECT_EQ(light.middle, argbColor(0xFFF0FAF4));
    EXPECT_EQ(light.last, argbColor(0xFFFFF3EA));
    const PageGradient dark = AppPalette::dark().pageGradient;
    EXPECT_EQ(dark.first, argbColor(0xFF0B0F17));
    EXPECT_EQ(dark.middle, argbColor(0xFF0E1620));
    EXPECT_EQ(dark.last, argbColor(0xFF151B26));
    // Both themes share the geometry and differ only in colours. The end points mirror each other,
    // so the gradient line runs through the origin.
    for (const PageGradient &gradient : {light, dark}) {
        EXPECT_DOUBLE_EQ(gradient.middleStop, 0.46);
        EXPECT_EQ(gradient.begin, QPointF(-0.374, -0.927));
        EXPECT_EQ(gradient.end, QPointF(0.374, 0.927));
    }
}

TEST(AppPaletteWithAccent, BlueGivesTheConstantPalettesThemselves)
{
    EXPECT_EQ(AppPalette::light().withAccent(AppAccent::blue), AppPalette::light());
    // The general accent rule would not give this result: the dark primary FF409CFF at 0.08 makes
    // a halo of 14409CFF, while the constant dark palette has 140A84FF.
    EXPECT_EQ(AppPalette::dark().withAccent(AppAccent::blue), AppPalette::dark());
}

TEST(AppPaletteWithAccent, OtherAccentsRecolourOnlyPrimaryHaloAndTheAccentGradient)
{
    // Blue is the constant palette as it is (its dark halo keeps the light blue).
    for (AppAccent accent : {AppAccent::seal, AppAccent::cyan, AppAccent::purple, AppAccent::green}) {
        const AccentColors &colors = accentColors(accent);
        // Taking these addresses relies on light() and dark() returning references to objects that
        // outlive the loop.
        for (const AppPalette *base : {&AppPalette::light(), &AppPalette::dark()}) {
            const AppPalette tinted = base->withAccent(accent);
            const QColor primary = base->isDark() ? colors.darkPrimary : colors.lightPrimary;
            // Adds the accent and the theme to each failure message below, which would otherwise
            // not tell which of the eight combinations failed.
            SCOPED_TRACE(nameOf(accent).toStdString() + (base->isDark() ? " dark" : " light"));
            EXPECT_EQ(tinted.primary, primary);
            // The halo is the primary of the same theme at reduced opacity: 0.16 gives alpha 0x29
            // in light, 0.08 gives 0x14 in dark.
            EXPECT_EQ(tinted.haloPrimary, withOpacity(primary, base->isDark() ? 0.08 : 0.16));
            EXPECT_EQ(tinted.accentGradientStart, colors.gradientStart);
            EXPECT_EQ(tinted.accentGradientEnd, colors.gradientEnd);
            // The glow comes from the gradient's end colour, not the primary, and is the same in
            // both themes.
            EXPECT_EQ(tinted.accentGlow, (BoxShadow{withOpacity(colors.gradientEnd, 0.35), 0, 8, 18}));

            // Everything else is the base palette's.
            AppPalette rest = tinted;
            // Puts the five recoloured slots back to their base values, so the comparison of whole
            // palettes fails if an accent touches a sixth one.
            rest.primary = base->primary;
            rest.haloPrimary = base->haloPrimary;
            rest.accentGradientStart = base->accentGradientStart;
            rest.accentGradientEnd = base->accentGradientEnd;
            rest.accentGlow = base->accentGlow;
            EXPECT_EQ(rest, *base);
        }
    }
}

TEST(AppPaletteWithAccent, DarkSealPrimaryIsItsOwnRedNotTheSealColour)
{
    const AppPalette dark = AppPalette::dark().withAccent(AppAccent::seal);
    EXPECT_EQ(dark.primary, argbColor(0xFFE0685A));
    // The seal slot is independent of the accent: it stays the same here even though the primary
    // is a lighter red.
    EXPECT_EQ(dark.seal, argbColor(0xFFB23328));
    EXPECT_EQ(AppPalette::light().withAccent(AppAccent::seal).primary, argbColor(0xFFB23328));
}

TEST(AppPaletteWithAccent, HaloPrimaryFollowsTheAccentWhileHaloWarmStays)
{
    const AppPalette purple = AppPalette::light().withAccent(AppAccent::purple);
    // Alpha 0x29 over the light purple primary; the dark green halo below uses 0x14 over its own
    // theme's primary.
    EXPECT_EQ(purple.haloPrimary, argbColor(0x295856D6));
    EXPECT_EQ(purple.haloWarm, argbColor(0x21FF9F0A));
    EXPECT_EQ(AppPalette::dark().withAccent(AppAccent::green).haloPrimary, argbColor(0x1452C97C));
    // 0.35 * 255 is 89.25, which gives alpha 0x59.
    EXPECT_EQ(purple.accentGlow.color, argbColor(0x594240BE));
}

TEST(AppAccent, PresetsInOrderWithLabelsAndNames)
{
    struct Expected
    {
        AppAccent accent;
        const char *name;
        const char *label;
    };
    const Expected expected[] = {
        {AppAccent::blue, "blue", "品牌蓝"}, {AppAccent::seal, "seal", "印章红"}, {AppAccent::cyan, "cyan", "青"},
        {AppAccent::purple, "purple", "紫"}, {AppAccent::green, "green", "绿"},
    };
    // Must stop the test on a mismatch, because the loop runs to the size of kAllAccents and
    // indexes the expected table with it.
    ASSERT_EQ(std::size(expected), kAllAccents.size());
    for (std::size_t i = 0; i < kAllAccents.size(); ++i) {
        EXPECT_EQ(kAllAccents[i], expected[i].accent);
        EXPECT_EQ(nameOf(expected[i].accent), QLatin1String(expected[i].name));
        EXPECT_EQ(accentColors(expected[i].accent).label, QString::fromUtf8(expected[i].label));
        // The name has to lead back to the same accent, so nameOf and accentFromName stay inverse
        // to each other.
        EXPECT_EQ(accentFromName(QLatin1String(expected[i].name)), expected[i].accent);
    }
    // Lookup is case-sensitive, and an unknown or null name gives no accent rather than a default;
    // choosing a fallback is left to the caller.
    EXPECT_EQ(accentFromName(QStringLiteral("Blue")), std::nullopt);
    EXPECT_EQ(accentFromName(QString()), std::nullopt);
}

TEST(WithOpacity, ReplacesTheAlphaInWholeStepsOf255)
{
    // 0.16 * 255 is 40.8 and rounds to 41, or 0x29; cutting it off would give 0x28.
    EXPECT_EQ(withOpacity(argbColor(0xFF0A84FF), 0.16), argbColor(0x290A84FF));
    // The old alpha is replaced, not multiplied: a colour at 0x29 becomes fully opaque with 1.0.
    EXPECT_EQ(withOpacity(argbColor(0x290A84FF), 1.0), argbColor(0xFF0A84FF));
    EXPECT_EQ(withOpacity(argbColor(0xFF0A84FF), 0.0).alpha(), 0);
}

TEST(AppPalette, AMenuEntrysToneTakesItsColourFromThePalette)
{
    const AppPalette &palette = AppPalette::dark();
    // Expected colours are read from the palette itself, so the test pins the mapping and not the
    // shades. A null tone takes the primary colour, just as "blue" does.
    const std::pair<QString, QColor> cases[] = {
        {QStringLiteral("green"), palette.success},
        {QStringLiteral("orange"), palette.warning},
        {QStringLiteral("red"), palette.danger},
        {QStringLiteral("blue"), palette.primary},
        {QString(), palette.primary},
    };
    for (const auto &[tone, colour] : cases)
        EXPECT_EQ(palette.toneColor(tone), colour) << tone.toStdString();
}
