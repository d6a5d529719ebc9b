/*
 * Builds the light and dark palettes and derives accent variants from them. makeLight() and
 * makeDark() each run once, on the first call of light() or dark(), and the callers share the
 * result by reference. withAccent() works on a copy, so the shared palettes never change; it takes
 * its colours from the accent table and replaces only the fields that depend on the accent. A
 * field added to AppPalette needs a value in both builders, or it keeps its default in one theme.
 */
#include "design_system/app_palette.h"

namespace {

SemStyle sem(quint32 fg, quint32 bg)
{
    return {argbColor(fg), argbColor(bg)};
}

// The horizontal offset is fixed at 0, so the palette's shadows fall straight down.
BoxShadow shadow(quint32 color, qreal offsetY, qreal blur)
{
    return {argbColor(color), 0, offsetY, blur};
}

// These three are the same in both themes and under every accent. They are initialised at program
// start and copied into a palette when it is built, so the first call of light() or dark() has to
// come after that.
const QColor kSeal = argbColor(0xFFB23328);
const QColor kSealDeep = argbColor(0xFF8C211B);
const SemStyle kSemMuted = sem(0xFF98A1AE, 0x1F8E8E93);

AppPalette makeLight()
{
    AppPalette p;
    p.brightness = AppPalette::Brightness::light;
    // The primary, gradient and glow colours here equal the blue preset's row in the accent table;
    // withAccent() relies on that when it returns early for blue.
    p.primary = argbColor(0xFF0A84FF);
    p.success = argbColor(0xFF30B15C);
    p.danger = argbColor(0xFFFF453A);
    p.warning = argbColor(0xFFFF9F0A);
    p.muted = argbColor(0xFF8E8E93);
    p.ink = argbColor(0xFF1C1F26);
    p.inkSecondary = argbColor(0xFF5B6472);
    p.inkTertiary = argbColor(0xFF98A1AE);
    p.pageGradient.first = argbColor(0xFFE8F2FF);
    p.pageGradient.middle = argbColor(0xFFF0FAF4);
    p.pageGradient.last = argbColor(0xFFFFF3EA);
    p.glass1Fill = argbColor(0x94FFFFFF);
    p.glass1Border = argbColor(0xBFFFFFFF);
    p.glassSaturation = 1.6;
    p.glass2Fill = argbColor(0xA3FFFFFF);
    p.glass2Border = argbColor(0xC7FFFFFF);
    p.glass3Fill = argbColor(0xE5FFFFFF);
    p.glass3Border = argbColor(0xCCFFFFFF);
    p.controlFill = argbColor(0xC7FFFFFF);
    p.hairline = argbColor(0x121C1F26);
    p.shadowRaised = shadow(0x17383F58, 6, 16);
    p.shadowSoft = shadow(0x12383F58, 4, 12);
    p.seal = kSeal;
    p.sealDeep = kSealDeep;
    p.sealShadow = shadow(0x4D8C211B, 3, 9);
    p.axisStrength = 1.0;
    p.semSuccess = sem(0xFF1E8A44, 0x2430B15C);
    p.semDanger = sem(0xFFE0352B, 0x1FFF453A);
    p.semWarning = sem(0xFFB36A00, 0x29FF9F0A);
    p.semNeutral = sem(0xFF6E6E73, 0x298E8E93);
    p.semDangerSoft = sem(0xFFFF453A, 0x17FF453A);
    p.semWarningSoft = sem(0xFFFF9F0A, 0x1FFF9F0A);
    p.semMuted = kSemMuted;
    // The alpha 0x29 is 41, which is 0.16 of 255 rounded; withAccent() uses the same 0.16 for the
    // other accents in the light theme.
    p.haloPrimary = argbColor(0x290A84FF);
    p.haloWarm = argbColor(0x21FF9F0A);
    p.faintFill = argbColor(0x121C1F26);
    p.connectorLine = argbColor(0x1A1C1F26);
    p.accentGradientStart = argbColor(0xFF2E9BFF);
    p.accentGradientEnd = argbColor(0xFF0A6BFF);
    p.accentGlow = shadow(0x590A6BFF, 8, 18);
    return p;
}

AppPalette makeDark()
{
    AppPalette p;
    p.brightness = AppPalette::Brightness::dark;
    p.primary = argbColor(0xFF409CFF);
    p.success = argbColor(0xFF32D158);
    p.danger = argbColor(0xFFFF5F55);
    p.warning = argbColor(0xFFFFB340);
    p.muted = argbColor(0xFF98A1AE);
    p.ink = argbColor(0xFFF0F3F8);
    p.inkSecondary = argbColor(0xFFA9B4C4);
    p.inkTertiary = argbColor(0xFF66707F);
    p.pageGradient.first = argbColor(0xFF0B0F17);
    p.pageGradient.middle = argbColor(0xFF0E1620);
    p.pageGradient.last = argbColor(0xFF151B26);
    p.glass1Fill = argbColor(0x8C1C212C);
    p.glass1Border = argbColor(0x1AFFFFFF);
    p.glassSaturation = 1.4;
    p.glass2Fill = argbColor(0x9E1E2430);
    p.glass2Border = argbColor(0x14FFFFFF);
    p.glass3Fill = argbColor(0xDB202632);
    p.glass3Border = argbColor(0x14FFFFFF);
    p.controlFill = argbColor(0x9E1E2430);
    // The hairline, faint fill and connector line are translucent white here, where the light
    // theme uses translucent ink; dark ink would hardly show on this background.
    p.hairline = argbColor(0x12FFFFFF);
    p.shadowRaised = shadow(0x73000000, 6, 16);
    p.shadowSoft = shadow(0x59000000, 4, 12);
    p.seal = kSeal;
    p.sealDeep = kSealDeep;
    p.sealShadow = shadow(0x66B23328, 3, 14);
    p.axisStrength = 0.72;
    // The tints behind these pairs are the light theme's own; apart from the muted pair, only the
    // text colours differ.
    p.semSuccess = sem(0xFF32D158, 0x2430B15C);
    p.semDanger = sem(0xFFFF5F55, 0x1FFF453A);
    p.semWarning = sem(0xFFFFB340, 0x29FF9F0A);
    p.semNeutral = sem(0xFF98A1AE, 0x298E8E93);
    p.semDangerSoft = sem(0xFFFF5F55, 0x17FF453A);
    p.semWarningSoft = sem(0xFFFFB340, 0x1FFF9F0A);
    p.semMuted = kSemMuted;
    p.haloPrimary = argbColor(0x140A84FF);
    p.haloWarm = argbColor(0x10FF9F0A);
    p.faintFill = argbColor(0x16FFFFFF);
    p.connectorLine = argbColor(0x1FFFFFFF);
    p.accentGradientStart = argbColor(0xFF2E9BFF);
    p.accentGradientEnd = argbColor(0xFF0A6BFF);
    p.accentGlow = shadow(0x590A6BFF, 8, 18);
    return p;
}

}  // namespace

QColor withOpacity(const QColor &color, qreal opacity)
{
    // Alpha in whole steps of 1/255, rounded, as the palette's hex values are written.
    QColor result = color;
    // For example 0.35 gives 89.25, rounded to 89 (0x59), the alpha of the built-in accent glow.
    // The bounds keep an opacity below 0 or above 1 within the range QColor accepts.
    result.setAlpha(qBound(0, qRound(opacity * 255), 255));
    return result;
}

const AppPalette &AppPalette::light()
{
    // A function-local static is initialised once even when several threads arrive together, and
    // the reference stays valid until the program ends.
    static const AppPalette palette = makeLight();
    return palette;
}

const AppPalette &AppPalette::dark()
{
    static const AppPalette palette = makeDark();
    return palette;
}

const AppPalette &AppPalette::of(Brightness brightness)
{
    return brightness == Brightness::dark ? dark() : light();
}

QColor AppPalette::toneColor(const QString &tone) const
{
    if (tone == QLatin1String("green"))
        return success;
    if (tone == QLatin1String("orange"))
        return warning;
    if (tone == QLatin1String("red"))
        return danger;
    // An empty or unknown tone ends here too; the comparisons above are case-sensitive.
    return primary;
}

AppPalette AppPalette::withAccent(AppAccent accent) const
{
    // Returns the palette as it stands, so start from light() or dark(): on a palette already
    // recoloured for another accent, blue would keep that accent's colours.
    if (accent == AppAccent::blue)
        return *this;
    const AccentColors &colors = accentColors(accent);
    AppPalette p = *this;
    p.primary = isDark() ? colors.darkPrimary : colors.lightPrimary;
    // In the dark theme 0.08 becomes alpha 20 (0x14), the same strength as the built-in dark halo.
    p.haloPrimary = withOpacity(p.primary, isDark() ? 0.08 : 0.16);
    p.accentGradientStart = colors.gradientStart;
    p.accentGradientEnd = colors.gradientEnd;
    p.accentGlow = {withOpacity(colors.gradientEnd, 0.35), 0, 8, 18};
    p.seal = kSeal;
    p.sealDeep = kSealDeep;
    p.semMuted = kSemMuted;
    return p;
}
