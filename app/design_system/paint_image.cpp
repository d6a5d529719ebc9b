#include "design_system/paint_image.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>

namespace {

constexpr int kRings = 8;
// The rings reach from this share of the blur inside the box edge to the same share outside.
constexpr qreal kReach = 0.75;
// Discs are drawn at this multiple of their size.
constexpr int kDiscScale = 2;
constexpr int kMaxSide = 4096;

// The border of a nine-patch along one axis, beyond which the shadow no longer changes along
// the edge: the margin outside the box, the offset, and inside the box the corner or the
// inner rings' reach, whichever is deeper; one pixel more for the antialiasing.
int ninePatchBorder(const BoxShadow &shadow, qreal radius, qreal offset)
{
    const qreal inside = qMax(radius, shadow.blur * kReach);
    return int(std::ceil(shadowMargin(shadow) + std::abs(offset) + inside)) + 1;
}

QUrl sourceOf(const QString &kind, const QStringList &parts)
{
    return QUrl(QStringLiteral("image://%1/%2/%3").arg(QLatin1String(kPaintImageProvider), kind, parts.join(QLatin1Char(','))));
}

QString colorText(const QColor &color)
{
    return QString::number(color.rgba(), 16);
}

// Reads the comma-separated numbers of an image source; false when any is malformed.
bool readNumbers(const QString &text, qsizetype count, QList<qreal> *numbers, QList<QColor> *colors, qsizetype colorCount)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != count)
        return false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        if (i < colorCount) {
            const uint rgba = parts[i].toUInt(&ok, 16);
            colors->append(QColor::fromRgba(rgba));
        } else {
            numbers->append(parts[i].toDouble(&ok));
        }
        if (!ok)
            return false;
    }
    return true;
}

QImage renderShadow(const QString &text)
{
    QList<qreal> n;
    QList<QColor> colors;
    if (!readNumbers(text, 8, &n, &colors, 1))
        return {};
    const BoxShadow shadow{colors[0], n[0], n[1], n[2]};
    const qreal radius = n[3];
    const qreal width = n[4];
    const qreal height = n[5];
    const int open = int(n[6]);
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return {};
    const qreal margin = shadowMargin(shadow);
    QImage image(QSize(int(width + 2 * margin), int(height + 2 * margin)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QRectF box(margin, margin, width, height);
    // An open end runs on past the image, so that its rows look like the middle ones.
    const qreal beyond = 2 * margin + radius + 2;
    if (open & 1)
        box.setTop(-beyond);
    if (open & 2)
        box.setBottom(image.height() + beyond);
    QPainter painter(&image);
    paintShadow(painter, shadow, radius, box);
    return image;
}

QImage renderDisc(const QString &text)
{
    QList<qreal> n;
    QList<QColor> colors;
    if (!readNumbers(text, 7, &n, &colors, 2))
        return {};
    const int side = int(n[4]);
    if (side < 1 || side > kMaxSide)
        return {};
    QImage image(QSize(side, side), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintGradient(painter, QRectF(0, 0, side, side), {colors, {}, {n[0], n[1]}, {n[2], n[3]}, false}, side / 2.0);
    return image;
}

QImage renderBox(const QString &text)
{
    QList<qreal> n;
    QList<QColor> colors;
    if (!readNumbers(text, 9, &n, &colors, 2))
        return {};
    const int width = int(n[4]);
    const int height = int(n[5]);
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide || n[6] < 0)
        return {};
    QImage image(QSize(width, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintGradient(painter, QRectF(0, 0, width, height), {colors, {}, {n[0], n[1]}, {n[2], n[3]}, false}, n[6]);
    return image;
}

}  // namespace

qreal shadowMargin(const BoxShadow &shadow)
{
    return std::ceil(shadow.blur * kReach + qMax(std::abs(shadow.offsetX), std::abs(shadow.offsetY))) + 1;
}

ShadowImage shadowImage(const BoxShadow &shadow, qreal radius, QSizeF box, bool openTop, bool openBottom)
{
    ShadowImage image;
    if ((shadow.blur <= 0 && shadow.offsetX == 0 && shadow.offsetY == 0) || shadow.color.alpha() == 0
        || box.width() <= 0 || box.height() <= 0)
        return image;
    image.margin = shadowMargin(shadow);
    const int margin = int(image.margin);
    // Along each axis: the nine-patch's box (2 * (border - margin) + 1 long) when the real
    // box is at least that long, else the real box.
    const auto axis = [&](qreal length, qreal offset, int *border) {
        const int patch = ninePatchBorder(shadow, radius, offset);
        const int patchBox = 2 * (patch - margin) + 1;
        if (length >= patchBox) {
            *border = patch;
            return patchBox;
        }
        *border = 0;
        return qMax(1, qRound(length));
    };
    int horizontal = 0;
    int vertical = 0;
    const int width = axis(box.width(), shadow.offsetX, &horizontal);
    const int height = axis(box.height(), shadow.offsetY, &vertical);
    image.left = image.right = horizontal;
    image.top = openTop ? 0 : vertical;
    image.bottom = openBottom ? 0 : vertical;
    image.source = sourceOf(QStringLiteral("shadow"),
                            {colorText(shadow.color), QString::number(shadow.offsetX), QString::number(shadow.offsetY),
                             QString::number(shadow.blur), QString::number(radius), QString::number(width),
                             QString::number(height), QString::number((openTop ? 1 : 0) | (openBottom ? 2 : 0))});
    return image;
}

QUrl gradientDiscImage(const GradientFill &fill, qreal size)
{
    if (fill.colors.isEmpty() || size <= 0)
        return {};
    const QColor first = fill.colors.first();
    const QColor last = fill.colors.last();
    return sourceOf(QStringLiteral("disc"),
                    {colorText(first), colorText(last), QString::number(fill.begin.x()), QString::number(fill.begin.y()),
                     QString::number(fill.end.x()), QString::number(fill.end.y()),
                     QString::number(qCeil(size) * kDiscScale)});
}

QUrl gradientBoxImage(const GradientFill &fill, QSizeF size, qreal radius)
{
    if (fill.colors.isEmpty() || size.width() <= 0 || size.height() <= 0)
        return {};
    const QColor first = fill.colors.first();
    const QColor last = fill.colors.last();
    return sourceOf(QStringLiteral("box"),
                    {colorText(first), colorText(last), QString::number(fill.begin.x()), QString::number(fill.begin.y()),
                     QString::number(fill.end.x()), QString::number(fill.end.y()),
                     QString::number(qCeil(size.width()) * kDiscScale), QString::number(qCeil(size.height()) * kDiscScale),
                     QString::number(qMax<qreal>(0, radius) * kDiscScale)});
}

QImage renderPaintImage(const QString &id)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    const QStringView kind = QStringView(id).left(slash);
    const QString rest = id.mid(slash + 1);
    if (kind == QLatin1String("shadow"))
        return renderShadow(rest);
    if (kind == QLatin1String("disc"))
        return renderDisc(rest);
    if (kind == QLatin1String("box"))
        return renderBox(rest);
    return {};
}

void paintShadow(QPainter &painter, const BoxShadow &shadow, qreal radius, const QRectF &box)
{
    const QRectF shifted = box.translated(shadow.offsetX, shadow.offsetY);
    if (shifted.width() <= 0 || shifted.height() <= 0)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int rings = shadow.blur > 0 ? kRings : 1;
    QColor ringColor = shadow.color;
    ringColor.setAlphaF(shadow.color.alphaF() / static_cast<float>(rings));
    painter.setBrush(ringColor);
    for (int ring = 0; ring < rings; ++ring) {
        const qreal spread = rings == 1 ? 0 : shadow.blur * 2 * kReach * ((ring + 0.5) / rings - 0.5);
        const QRectF r = shifted.adjusted(-spread, -spread, spread, spread);
        const qreal corner = qMax<qreal>(0, radius + spread);
        painter.drawRoundedRect(r, corner, corner);
    }
}

void paintGradient(QPainter &painter, const QRectF &box, const GradientFill &fill, qreal radius)
{
    if (fill.colors.isEmpty() || box.width() <= 0 || box.height() <= 0)
        return;
    const auto pointAt = [&box](QPointF alignment) {
        return QPointF(box.center().x() + alignment.x() * box.width() / 2,
                       box.center().y() + alignment.y() * box.height() / 2);
    };
    QGradientStops gradientStops;
    const qsizetype count = fill.colors.size();
    for (qsizetype i = 0; i < count; ++i) {
        const qreal at = fill.stops.size() == count ? fill.stops[i] : (count == 1 ? 0 : qreal(i) / (count - 1));
        gradientStops.append({qBound<qreal>(0, at, 1), fill.colors[i]});
    }

    QBrush brush;
    if (fill.radial) {
        QRadialGradient gradient(box.center(), qMin(box.width(), box.height()) / 2);
        gradient.setStops(gradientStops);
        brush = QBrush(gradient);
    } else {
        QLinearGradient gradient(pointAt(fill.begin), pointAt(fill.end));
        gradient.setStops(gradientStops);
        gradient.setSpread(QGradient::PadSpread);
        brush = QBrush(gradient);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    if (fill.radial)
        painter.drawEllipse(box);
    else if (radius > 0)
        painter.drawRoundedRect(box, radius, radius);
    else
        painter.fillRect(box, brush);
}
