#pragma once

#include "design_system/app_palette.h"

#include <QFont>
#include <QStringList>

class QPainter;

// The colours of the standard controls, derived from a palette.
struct ColorScheme
{
    Q_GADGET
    Q_PROPERTY(QColor primary MEMBER primary)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary)
    Q_PROPERTY(QColor secondary MEMBER secondary)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary)
    Q_PROPERTY(QColor error MEMBER error)
    Q_PROPERTY(QColor onError MEMBER onError)
    Q_PROPERTY(QColor surface MEMBER surface)
    Q_PROPERTY(QColor onSurface MEMBER onSurface)
    Q_PROPERTY(QColor background MEMBER background)
    Q_PROPERTY(QColor onBackground MEMBER onBackground)

public:
    QColor primary;
    QColor onPrimary;
    QColor secondary;
    QColor onSecondary;
    QColor error;
    QColor onError;
    QColor surface;
    QColor onSurface;
    QColor background;
    QColor onBackground;

    bool operator==(const ColorScheme &) const = default;
};

// One text style: pixel size, weight (100-900), line height as a multiple of the size, colour.
// Every style asks for tabular figures. QML sets the line height in pixels
// (lineHeightMode: Text.FixedHeight, lineHeight: style.linePixels): Qt's proportional mode
// multiplies the font's own line spacing instead of the size.
struct TextStyle
{
    Q_GADGET
    Q_PROPERTY(qreal size MEMBER size)
    Q_PROPERTY(int weight MEMBER weight)
    Q_PROPERTY(qreal lineHeight MEMBER lineHeight)
    Q_PROPERTY(qreal linePixels READ linePixels)
    Q_PROPERTY(QColor color MEMBER color)

public:
    qreal linePixels() const { return size * lineHeight; }

    qreal size = 13;
    int weight = 400;
    qreal lineHeight = 1;
    QColor color;

    bool operator==(const TextStyle &) const = default;
};

// The ten text styles of the theme.
struct TextTheme
{
    Q_GADGET
    Q_PROPERTY(TextStyle headlineLarge MEMBER headlineLarge)
    Q_PROPERTY(TextStyle headlineMedium MEMBER headlineMedium)
    Q_PROPERTY(TextStyle titleLarge MEMBER titleLarge)
    Q_PROPERTY(TextStyle titleMedium MEMBER titleMedium)
    Q_PROPERTY(TextStyle bodyLarge MEMBER bodyLarge)
    Q_PROPERTY(TextStyle bodyMedium MEMBER bodyMedium)
    Q_PROPERTY(TextStyle bodySmall MEMBER bodySmall)
    Q_PROPERTY(TextStyle labelLarge MEMBER labelLarge)
    Q_PROPERTY(TextStyle labelMedium MEMBER labelMedium)
    Q_PROPERTY(TextStyle labelSmall MEMBER labelSmall)

public:
    TextStyle headlineLarge;
    TextStyle headlineMedium;
    TextStyle titleLarge;
    TextStyle titleMedium;
    TextStyle bodyLarge;
    TextStyle bodyMedium;
    TextStyle bodySmall;
    TextStyle labelLarge;
    TextStyle labelMedium;
    TextStyle labelSmall;

    bool operator==(const TextTheme &) const = default;
};

// The look of text input fields.
struct InputFieldStyle
{
    QColor fill;
    qreal horizontalPadding = 13;
    qreal verticalPadding = 9;
    TextStyle hint;
    qreal radius = 15;
    QColor border;
    qreal borderWidth = 1;
    QColor focusedBorder;
    qreal focusedBorderWidth = 1.2;

    bool operator==(const InputFieldStyle &) const = default;
};

// Everything a theme decides: the palette, the control colours, the text styles and the
// looks of the shared controls.
struct ThemeData
{
    AppPalette palette;
    ColorScheme colorScheme;
    TextTheme textTheme;
    // Font families in fallback order; no primary family is set beyond them.
    QStringList fontFamilies;
    TextStyle appBarTitle;
    QColor dividerColor;
    InputFieldStyle inputField;
    QColor progressColor;
    // Floating message bars: background, radius, inset from the window edges, text style.
    QColor snackBarBackground;
    qreal snackBarRadius = 14;
    qreal snackBarInset = 24;
    TextStyle snackBarText;
};

ThemeData buildLightTheme(AppAccent accent);
ThemeData buildDarkTheme(AppAccent accent);
ThemeData buildTheme(AppPalette::Brightness brightness, AppAccent accent);

// The three ink colours made into the ten text styles.
TextTheme buildTextTheme(const QColor &ink, const QColor &inkSecondary, const QColor &inkTertiary);

// The text font families in fallback order; the last one renders Chinese on Linux.
const QStringList &textFontFamilies();
// The text font at a size in pixels for drawing with the painter, whatever its device's dpi.
QFont paintedTextFont(QPainter *painter, qreal pixels, int weight);
// The families of the figure font, whose digits are all one width: the text font's own when
// its digits are (measured once), else a common family with such digits ahead of them.
const QStringList &figureFontFamilies();
// The serif families of the brand glyph in fallback order: the brand mark draws the glyph from
// an outline taken from the one Linux installs (brand_glyph_outline.h).
const QStringList &brandGlyphFontFamilies();

// The dark card behind toasts and message bars: #FF1C1F26 at 94 % in the light theme,
// #9E1E2430 at 96 % in the dark theme.
QColor messageCardFill(AppPalette::Brightness brightness);

Q_DECLARE_METATYPE(ColorScheme)
Q_DECLARE_METATYPE(TextStyle)
Q_DECLARE_METATYPE(TextTheme)
