/*
 * Builds the full set of theme tokens for a mode and an accent, and chooses the font families that
 * text, figures and brand glyphs are drawn in. buildTheme picks the light or dark builder; that
 * one takes the palette with its accent, fills the colour scheme and hands both to baseTheme,
 * which derives the rest. The family lists are made on first call and kept for the life of the
 * process, so the references returned stay valid.
 */
#include "design_system/theme_data.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

namespace {

TextStyle style(qreal size, int weight, qreal lineHeight, const QColor &color)
{
    return {size, weight, lineHeight, color};
}

// Holds what both modes share: colours come from the palette or its brightness, so a token added
// here follows mode and accent by itself. What the modes choose differently belongs in the colour
// scheme of their builders.
ThemeData baseTheme(const AppPalette &palette, const ColorScheme &scheme)
{
    ThemeData theme;
    theme.palette = palette;
    theme.colorScheme = scheme;
    theme.textTheme = buildTextTheme(palette.ink, palette.inkSecondary, palette.inkTertiary);
    theme.fontFamilies = textFontFamilies();
    theme.appBarTitle = style(14.5, 800, 1.0, palette.ink);
    theme.dividerColor = palette.hairline;
    theme.inputField.fill = palette.glass2Fill;
    theme.inputField.hint = style(12.5, 500, 1.0, palette.inkTertiary);
    theme.inputField.border = palette.glass2Border;
    theme.inputField.focusedBorder = withOpacity(palette.primary, 0.45);
    theme.progressColor = palette.primary;
    theme.snackBarBackground = messageCardFill(palette.brightness);
    theme.snackBarText = style(12, 600, 1.0, Qt::white);
    return theme;
}

}  // namespace

TextTheme buildTextTheme(const QColor &ink, const QColor &inkSecondary, const QColor &inkTertiary)
{
    TextTheme t;
    t.headlineLarge = style(26, 800, 1.25, ink);
    t.headlineMedium = style(22, 800, 1.3, ink);
    t.titleLarge = style(15, 700, 1.4, ink);
    t.titleMedium = style(14.5, 700, 1.4, ink);
    t.bodyLarge = style(13, 600, 1.5, ink);
    // Same size and line height as bodyLarge; only the lighter weight and the secondary ink set it
    // apart.
    t.bodyMedium = style(13, 500, 1.5, inkSecondary);
    t.bodySmall = style(11.5, 500, 1.4, inkTertiary);
    t.labelLarge = style(10.5, 600, 1.3, ink);
    t.labelMedium = style(9.5, 600, 1.3, inkTertiary);
    t.labelSmall = style(9, 700, 1.3, inkTertiary);
    return t;
}

ThemeData buildLightTheme(AppAccent accent)
{
    // The accent goes in before anything is read from the palette, so that the scheme's primary
    // and the tokens in baseTheme agree on it.
    const AppPalette palette = AppPalette::light().withAccent(accent);
    ColorScheme scheme;
    scheme.primary = palette.primary;
    scheme.onPrimary = Qt::white;
    scheme.secondary = palette.success;
    scheme.onSecondary = Qt::black;
    scheme.error = palette.danger;
    scheme.onError = Qt::white;
    scheme.surface = Qt::white;
    scheme.onSurface = palette.ink;
    scheme.background = Qt::white;
    scheme.onBackground = Qt::black;
    return baseTheme(palette, scheme);
}

ThemeData buildDarkTheme(AppAccent accent)
{
    const AppPalette palette = AppPalette::dark().withAccent(accent);
    ColorScheme scheme;
    scheme.primary = palette.primary;
    // Near-black on the primary colour here, where the light theme has white; onError likewise
    // turns from white to black.
    scheme.onPrimary = argbColor(0xFF0B0F17);
    scheme.secondary = palette.success;
    scheme.onSecondary = Qt::black;
    scheme.error = palette.danger;
    scheme.onError = Qt::black;
    scheme.surface = argbColor(0xFF0E1620);
    scheme.onSurface = palette.ink;
    scheme.background = argbColor(0xFF121212);
    scheme.onBackground = Qt::white;
    return baseTheme(palette, scheme);
}

ThemeData buildTheme(AppPalette::Brightness brightness, AppAccent accent)
{
    return brightness == AppPalette::Brightness::dark ? buildDarkTheme(accent) : buildLightTheme(accent);
}

// The order is the preference: Qt takes the first family that is installed and turns to the later
// ones for characters it lacks.
const QStringList &textFontFamilies()
{
    static const QStringList families{QStringLiteral("PingFang SC"), QStringLiteral("Hiragino Sans GB"),
                                      QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC")};
    return families;
}

QFont paintedTextFont(QPainter *painter, qreal pixels, int weight)
{
    QFont font;
    font.setFamilies(textFontFamilies());
    // Points are 1/72 inch, so this undoes the device's own scaling: 16 pixels at 96 dpi are 12
    // points, which are drawn 16 pixels high again. Unlike setPixelSize it keeps fractions. The
    // painter must be active, as its device is asked for the resolution.
    font.setPointSizeF(pixels * 72.0 / painter->device()->logicalDpiY());
    font.setWeight(QFont::Weight(weight));
    return font;
}

namespace {

// Whether the font of those families draws all ten digits one width, at a regular and a
// bold weight.
bool digitsAreOneWidth(const QStringList &families)
{
    // Both weights are measured because a bold face can have other digit widths than the regular
    // one.
    for (QFont::Weight weight : {QFont::Normal, QFont::Bold}) {
        QFont font;
        font.setFamilies(families);
        font.setPixelSize(20);
        font.setWeight(weight);
        const QFontMetricsF metrics(font);
        // The width of 0 is the measure for the other nine digits; a single one that differs
        // rejects the families.
        const qreal zero = metrics.horizontalAdvance(QLatin1Char('0'));
        for (char digit = '1'; digit <= '9'; ++digit) {
            if (!qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char(digit)), zero))
                return false;
        }
    }
    return true;
}

}  // namespace

const QStringList &figureFontFamilies()
{
    // Decided once, by measuring: the text font itself when its digits are already one width
    // (Noto Sans CJK SC and Microsoft YaHei are), else the first of a few common families
    // whose plain digits are, ahead of the text font's families for everything else.
    static const QStringList families = [] {
        // Measuring needs the running QGuiApplication, so the first call must come after it is
        // made. Fonts installed or added later do not change the choice.
        if (digitsAreOneWidth(textFontFamilies()))
            return textFontFamilies();
        for (const char *candidate : {"Segoe UI", "Helvetica Neue", "DejaVu Sans"}) {
            const QString family = QString::fromLatin1(candidate);
            QStringList list{family};
            list.append(textFontFamilies());
            // hasFamily is asked first because a missing family would be measured through the text
            // families behind it, which says nothing about the candidate.
            if (QFontDatabase::hasFamily(family) && digitsAreOneWidth(list))
                return list;
        }
        // With no suitable candidate the text font serves after all, and its digits may then
        // differ in width.
        return textFontFamilies();
    }();
    return families;
}

const QStringList &brandGlyphFontFamilies()
{
    // "Noto Serif CJK SC" is the name under which Linux installs Noto Serif SC.
    static const QStringList families{QStringLiteral("Songti SC"),
                                      QStringLiteral("STSong"),
                                      QStringLiteral("SimSun"),
                                      QStringLiteral("Noto Serif SC"),
                                      QStringLiteral("Noto Serif CJK SC"),
                                      QStringLiteral("serif")};
    return families;
}

// The fill is dark in both modes, which is why baseTheme can put white text on it in either. A
// light fill here would need another text colour there.
QColor messageCardFill(AppPalette::Brightness brightness)
{
    return brightness == AppPalette::Brightness::dark ? withOpacity(argbColor(0x9E1E2430), 0.96)
                                                      : withOpacity(argbColor(0xFF1C1F26), 0.94);
}
