#include "design_system/paint_image.h"

#include <QCache>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMutex>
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
    return QUrl(
        QStringLiteral("image://%1/%2/%3").arg(QLatin1String(kPaintImageProvider), kind, parts.join(QLatin1Char(','))));
}

QString colorText(const QColor &color)
{
    return QString::number(color.rgba(), 16);
}

// Reads the comma-separated numbers of an image source; false when any is malformed.
bool readNumbers(const QString &text, qsizetype count, QList<qreal> *numbers, QList<QColor> *colors,
                 qsizetype colorCount)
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

QString hexText(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toHex());
}

// The kernel's weighted sum around sample `at` of a line of `length` samples lying `stride`
// apart; samples past the ends count as clear.
float convolveAt(const std::vector<float> &kernel, const float *line, int at, int length, qsizetype stride)
{
    const int reach = int(kernel.size() / 2);
    float value = 0;
    for (int i = -reach; i <= reach; ++i) {
        const int j = at + i;
        if (j >= 0 && j < length)
            value += kernel[i + reach] * line[qsizetype(j) * stride];
    }
    return value;
}

// Blurs the alpha of a premultiplied single-colour image in place: two passes of a Gaussian
// of `sigma` pixels, across and down, then the colour laid back over the blurred alpha.
void blurAlpha(QImage &image, qreal sigma, const QColor &color)
{
    const int width = image.width();
    const int height = image.height();
    const std::vector<float> kernel = gaussianWeights(sigma, 3);
    QList<float> alpha(qsizetype(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[qsizetype(y) * width + x] = float(qAlpha(line[x]));
    }
    QList<float> across(alpha.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            across[qsizetype(y) * width + x] =
                convolveAt(kernel, alpha.constData() + qsizetype(y) * width, x, width, 1);
    }
    const float colorAlpha = float(color.alphaF());
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float value = convolveAt(kernel, across.constData() + x, y, height, width);
            const int a = qBound(0, int(std::lround(value * colorAlpha)), 255);
            line[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), a));
        }
    }
}

QImage renderTextShadow(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 7)
        return {};
    bool ok = true;
    const auto number = [&](const QString &part) {
        bool fine = false;
        const qreal value = part.toDouble(&fine);
        ok = ok && fine;
        return value;
    };
    const QColor color = QColor::fromRgba(parts[0].toUInt(&ok, 16));
    const qreal blur = number(parts[1]);
    const qreal pixelSize = number(parts[2]);
    const int weight = int(number(parts[3]));
    const qreal spacing = number(parts[4]);
    const QString families = QString::fromUtf8(QByteArray::fromHex(parts[5].toLatin1()));
    const QString label = QString::fromUtf8(QByteArray::fromHex(parts[6].toLatin1()));
    if (!ok || label.isEmpty() || blur < 0 || pixelSize < 1 || pixelSize > 512)
        return {};
    QFont font;
    font.setFamilies(families.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    font.setPixelSize(qRound(pixelSize * kDiscScale));
    font.setWeight(static_cast<QFont::Weight>(qBound(100, weight, 900)));
    if (spacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing * kDiscScale);
    const QFontMetricsF metrics(font);
    const qreal margin = textShadowMargin({color, 0, 0, blur}) * kDiscScale;
    const QSizeF box(metrics.horizontalAdvance(label), metrics.height());
    const QSize size(int(std::ceil(box.width() + 2 * margin)), int(std::ceil(box.height() + 2 * margin)));
    if (size.width() > kMaxSide || size.height() > kMaxSide)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(margin, margin + metrics.ascent()), label);
    }
    blurAlpha(image, blur / 2 * kDiscScale, color);
    return image;
}

// A text shadow is blurred once per text, font and shadow for the whole run: the engine's
// own picture cache lets go of pictures no item shows, and a page opened again would blur its
// labels again. Up to 8 MB of pictures; the provider may be asked from the engine's picture
// loading thread too.
QImage cachedTextShadow(const QString &key)
{
    static QMutex mutex;
    static QCache<QString, QImage> pictures(8 * 1024 * 1024);
    {
        const QMutexLocker lock(&mutex);
        if (const QImage *kept = pictures.object(key))
            return *kept;
    }
    const QImage image = renderTextShadow(key);
    if (!image.isNull()) {
        const QMutexLocker lock(&mutex);
        pictures.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    }
    return image;
}

}  // namespace

qreal textShadowMargin(const BoxShadow &shadow)
{
    return std::ceil(shadow.blur / 2 * 3) + 1;
}

QUrl textShadowImage(const QString &text, const QFont &font, const BoxShadow &shadow)
{
    if (text.isEmpty() || shadow.color.alpha() == 0)
        return {};
    const qreal pixelSize = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
    const qreal spacing = font.letterSpacingType() == QFont::AbsoluteSpacing ? font.letterSpacing() : 0;
    return sourceOf(QStringLiteral("textshadow"),
                    {colorText(shadow.color), QString::number(shadow.blur), QString::number(pixelSize),
                     QString::number(font.weight()), QString::number(spacing),
                     hexText(font.families().join(QLatin1Char('\n'))), hexText(text)});
}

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
    return sourceOf(QStringLiteral("disc"), {colorText(first), colorText(last), QString::number(fill.begin.x()),
                                             QString::number(fill.begin.y()), QString::number(fill.end.x()),
                                             QString::number(fill.end.y()), QString::number(qCeil(size) * kDiscScale)});
}

QUrl gradientBoxImage(const GradientFill &fill, QSizeF size, qreal radius)
{
    if (fill.colors.isEmpty() || size.width() <= 0 || size.height() <= 0)
        return {};
    const QColor first = fill.colors.first();
    const QColor last = fill.colors.last();
    return sourceOf(QStringLiteral("box"),
                    {colorText(first), colorText(last), QString::number(fill.begin.x()),
                     QString::number(fill.begin.y()), QString::number(fill.end.x()), QString::number(fill.end.y()),
                     QString::number(qCeil(size.width()) * kDiscScale),
                     QString::number(qCeil(size.height()) * kDiscScale),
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
    if (kind == QLatin1String("textshadow"))
        return cachedTextShadow(rest);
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

std::vector<float> gaussianWeights(qreal sigma, qreal reach)
{
    if (sigma <= 0)
        return {1.f};
    const int radius = int(std::ceil(reach * sigma));
    std::vector<float> weights(size_t(2 * radius + 1));
    double total = 0;
    for (int i = -radius; i <= radius; ++i) {
        const double weight = std::exp(-double(i * i) / (2 * sigma * sigma));
        weights[size_t(i + radius)] = float(weight);
        total += weight;
    }
    for (float &weight : weights)
        weight = float(weight / total);
    return weights;
}
