#pragma once

#include "design_system/theme_data.h"

#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>

// The three strengths of the glass surface: g1 the most see-through (headers, hero cards),
// g2 the ordinary card and settings group, g3 the near-opaque dialog and sheet.
enum class GlassLevel { g1, g2, g3 };

// What a glass level takes from the palette.
struct GlassStyle
{
    Q_GADGET
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor border MEMBER border)
    Q_PROPERTY(BoxShadow shadow MEMBER shadow)
    Q_PROPERTY(bool blursByDefault MEMBER blursByDefault)
    Q_PROPERTY(QColor sheenTop MEMBER sheenTop)
    Q_PROPERTY(QColor sheenBottom MEMBER sheenBottom)
    Q_PROPERTY(qreal sheenEndStop MEMBER sheenEndStop)
    Q_PROPERTY(qreal blurSigma MEMBER blurSigma)
    Q_PROPERTY(qreal saturation MEMBER saturation)

public:
    QColor fill;
    QColor border;
    BoxShadow shadow;
    bool blursByDefault = false;
    // The sheen along the top edge fades from sheenTop to sheenBottom (the same white at 0 %)
    // at sheenEndStop of the height.
    QColor sheenTop;
    QColor sheenBottom;
    qreal sheenEndStop = 0.08;
    qreal blurSigma = 10;
    // Saturation boost of the blurred backdrop.
    qreal saturation = 1;

    bool operator==(const GlassStyle &) const = default;
};

GlassStyle glassStyle(GlassLevel level, const AppPalette &palette);
// Whether a glass surface blurs its backdrop: the caller's choice when given, else only g1.
bool glassBlurs(GlassLevel level, std::optional<bool> blur);

// The three sizes of the brand mark.
enum class BrandMarkSize { s30, s36, s72 };

struct BrandMarkMetrics
{
    Q_GADGET
    Q_PROPERTY(qreal side MEMBER side)
    Q_PROPERTY(qreal radius MEMBER radius)
    Q_PROPERTY(qreal glyphSize MEMBER glyphSize)

public:
    qreal side = 0;
    qreal radius = 0;
    qreal glyphSize = 0;

    bool operator==(const BrandMarkMetrics &) const = default;
};

BrandMarkMetrics brandMarkMetrics(BrandMarkSize size);
// The brand mark's fixed seal-red gradient, top left to bottom right, and its glyph.
QColor brandMarkGradientStart();
QColor brandMarkGradientEnd();
QString brandMarkGlyph();

// The feColorMatrix "saturate" matrix (luminance weights 0.213, 0.715, 0.072): four rows
// (red, green, blue, alpha out) of five numbers (red, green, blue, alpha in, offset).
// Values above 1 increase saturation; 1 is the identity.
std::array<double, 20> saturateMatrix(double s);

// Where the page background puts its halos on a page of `page` logical pixels: a square of the
// accent that the top left corner cuts, and a warm one that the bottom right corner cuts.
QRectF pageHaloPrimaryRect(QSizeF page);
QRectF pageHaloWarmRect(QSizeF page);

// The tint the task list lays over its page in to-do mode.
QColor todoPageTint(const AppPalette &palette);

Q_DECLARE_METATYPE(GlassStyle)
Q_DECLARE_METATYPE(BrandMarkMetrics)

// The dark toast card: its fill and border, its shadow, and the blue of its icon and action.
struct ToastCardStyle
{
    Q_GADGET
    Q_PROPERTY(QColor fill MEMBER fill)
    Q_PROPERTY(QColor border MEMBER border)
    Q_PROPERTY(BoxShadow shadow MEMBER shadow)
    Q_PROPERTY(QColor text MEMBER text)
    Q_PROPERTY(QColor accent MEMBER accent)

public:
    QColor fill;
    QColor border;
    BoxShadow shadow;
    QColor text;
    QColor accent;

    bool operator==(const ToastCardStyle &) const = default;
};

ToastCardStyle toastCardStyle(const AppPalette &palette);

Q_DECLARE_METATYPE(ToastCardStyle)
