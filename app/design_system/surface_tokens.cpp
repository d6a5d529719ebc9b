/*
 * Turns the palette and a few enums into ready-to-paint values for glass surfaces, the brand mark,
 * toasts and the page background. The functions keep no state of their own, so a caller has to ask
 * again after the palette changes. Glass and page tint follow the palette; the brand mark's
 * colours and most of the toast card are fixed here.
 */
#include "design_system/surface_tokens.h"

GlassStyle glassStyle(GlassLevel level, const AppPalette &palette)
{
    GlassStyle style;
    switch (level) {
    case GlassLevel::g1:
        style.fill = palette.glass1Fill;
        style.border = palette.glass1Border;
        style.shadow = palette.shadowRaised;
        style.blursByDefault = true;
        break;
    case GlassLevel::g2:
        style.fill = palette.glass2Fill;
        style.border = palette.glass2Border;
        style.shadow = palette.shadowSoft;
        break;
    case GlassLevel::g3:
        style.fill = palette.glass3Fill;
        style.border = palette.glass3Border;
        style.shadow = palette.shadowSoft;
        break;
    }
    // The white is the same in both themes and only its opacity differs. sheenEndStop and
    // blurSigma are not touched here, so every level keeps the struct's defaults for them.
    style.sheenTop = withOpacity(Qt::white, palette.isDark() ? 0.08 : 0.35);
    style.sheenBottom = withOpacity(Qt::white, 0);
    style.saturation = palette.glassSaturation;
    return style;
}

bool glassBlurs(GlassLevel level, std::optional<bool> blur)
{
    // An explicit false also switches g1 off, and an explicit true switches g2 or g3 on. The
    // fallback has to agree with blursByDefault in glassStyle.
    return blur.value_or(level == GlassLevel::g1);
}

BrandMarkMetrics brandMarkMetrics(BrandMarkSize size)
{
    switch (size) {
    case BrandMarkSize::s30:
        return {30, 9, 17};
    case BrandMarkSize::s36:
        return {36, 11, 20};
    case BrandMarkSize::s72:
        return {72, 20, 40};
    }
    // Reached only by a value outside the enum, which gets the s36 metrics.
    return {36, 11, 20};
}

QColor brandMarkGradientStart()
{
    return QColor::fromRgba(0xFFB23328);
}

QColor brandMarkGradientEnd()
{
    return QColor::fromRgba(0xFF8C211B);
}

QString brandMarkGlyph()
{
    return QStringLiteral("枢");
}

std::array<double, 20> saturateMatrix(double s)
{
    constexpr double r = 0.213;
    constexpr double g = 0.715;
    constexpr double b = 0.072;
    // Each colour row's first three numbers add up to 1 for every s, because r + g + b = 1, so
    // greys stay as they are. With s = 0 all three rows become 0.213, 0.715, 0.072 and the picture
    // turns grey.
    return {
        r + (1 - r) * s,
        g - g * s,
        b - b * s,
        0,
        0,
        r - r * s,
        g + (1 - g) * s,
        b - b * s,
        0,
        0,
        r - r * s,
        g - g * s,
        b + (1 - b) * s,
        0,
        0,
        0,
        0,
        0,
        1,
        0,
    };
}

QColor todoPageTint(const AppPalette &palette)
{
    return withOpacity(palette.primary, palette.isDark() ? 0.055 : 0.04);
}

ToastCardStyle toastCardStyle(const AppPalette &palette)
{
    ToastCardStyle style;
    style.fill = messageCardFill(palette.brightness);
    style.border = QColor::fromRgba(0x1AFFFFFF);
    style.shadow = {QColor::fromRgba(0x73000000), 0, 6, 16};
    style.text = Qt::white;
    style.accent = QColor::fromRgba(0xFF409CFF);
    return style;
}

QRectF pageHaloPrimaryRect(QSizeF)
{
    // Placed from the top left corner alone, so the page size plays no part; 190 by 200 of the
    // square lies inside a large enough page.
    return {-110, -100, 300, 300};
}

QRectF pageHaloWarmRect(QSizeF page)
{
    constexpr qreal side = 320;
    // The square ends 120 past the right edge and 90 past the bottom one: on a page of 1000 by 800
    // it starts at (800, 570).
    return {page.width() + 120 - side, page.height() + 90 - side, side, side};
}
