#include "design_system/event_share_card.h"

#include "core/update/download_site.h"
#include "core/utils/date_utils.h"
#include "design_system/category_style.h"
#include "design_system/theme_data.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>

namespace {

constexpr qreal kMarginX = 32;
constexpr qreal kMarginTop = 28;
constexpr qreal kMarginBottom = 20;
constexpr qreal kContentWidth = EventShareCard::kWidth - 2 * kMarginX;
static_assert(kContentWidth == EventShareCard::kPhotoWidth, "photos are drawn across the content width");
// 72 dots per inch: a point is a logical pixel on the card's images, for layout and paint alike.
constexpr int kDotsPerMeter = 2835;

const QColor kInk = QColor::fromRgba(0xFF17171B);
const QColor kInkStrong = QColor::fromRgba(0xFF17171C);
const QColor kTitleInk = QColor::fromRgba(0xFF0E0E12);
const QColor kBody = QColor::fromRgba(0xFF3B3B43);
const QColor kFaint = QColor::fromRgba(0xFF9B9BA4);
const QColor kLabel = QColor::fromRgba(0xFF77777F);
const QColor kRule = QColor::fromRgba(0xFFE8E8ED);
const QColor kShortRule = QColor::fromRgba(0xFFD9D9E0);
const QColor kFooterInk = QColor::fromRgba(0xFFA6A6AE);
const QColor kBlue = QColor::fromRgba(0xFF1D4ED8);
const QColor kGreen = QColor::fromRgba(0xFF30B15C);
const QColor kRed = QColor::fromRgba(0xFFE0352B);
const QColor kSegmentOff = QColor::fromRgba(0xFFE9E9EF);

QFont cardFont(qreal size, int weight, qreal letterSpacing = 0)
{
    QFont font;
    font.setFamilies(textFontFamilies());
    font.setPointSizeF(size);
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QColor statusColor(TaskStatus status)
{
    switch (status) {
    case TaskStatus::done:
        return kGreen;
    case TaskStatus::overdue:
        return kRed;
    case TaskStatus::progress:
        break;
    }
    return kBlue;
}

QImage scratchDevice()
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    return image;
}

// Lays out and, given a painter, paints the card's column from top to bottom.
class CardWriter
{
public:
    CardWriter(QPainter *painter, QPaintDevice *device, QList<EventCardElement> &elements)
        : m_painter(painter), m_device(device), m_elements(elements)
    {
    }

    qreal y = kMarginTop;

    QFontMetricsF metrics(const QFont &font) const { return QFontMetricsF(font, m_device); }

    void mark(const QString &key, const QRectF &rect) { m_elements.append({key, rect}); }

    // Text from the top at (x, top) in lines of `lineHeight`; wraps at `width`, or stays on
    // one line cut with an ellipsis. Returns the height taken.
    qreal text(const QString &text, const QFont &font, const QColor &color, qreal x, qreal top, qreal width,
               qreal lineHeight, bool wrap)
    {
        const QString shown = wrap ? text : metrics(font).elidedText(text, Qt::ElideRight, width);
        QTextLayout layout(shown, font, m_device);
        QTextOption option;
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        qreal lineTop = top;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            line.setPosition(QPointF(0, lineTop - top + (lineHeight - line.height()) / 2));
            lineTop += lineHeight;
        }
        layout.endLayout();
        if (m_painter) {
            m_painter->setPen(color);
            layout.draw(m_painter, QPointF(x, top));
        }
        return std::max(lineHeight, lineTop - top);
    }

    void fillRect(const QRectF &rect, const QColor &color, qreal radius = 0)
    {
        if (!m_painter)
            return;
        m_painter->setPen(Qt::NoPen);
        m_painter->setBrush(color);
        m_painter->drawRoundedRect(rect, radius, radius);
    }

    void pill(const QRectF &rect, const QColor &border, qreal borderWidth)
    {
        if (!m_painter)
            return;
        m_painter->setPen(QPen(border, borderWidth));
        m_painter->setBrush(Qt::NoBrush);
        const qreal inset = borderWidth / 2;
        const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
        m_painter->drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    }

    void dot(const QPointF &centre, qreal diameter, const QColor &color)
    {
        if (!m_painter)
            return;
        m_painter->setPen(Qt::NoPen);
        m_painter->setBrush(color);
        m_painter->drawEllipse(centre, diameter / 2, diameter / 2);
    }

    // An image across the content width, scaled to fit; a null image takes no room.
    qreal image(const QImage &image, qreal top, qreal radius)
    {
        if (image.isNull() || image.width() <= 0)
            return 0;
        const qreal height = kContentWidth * image.height() / image.width();
        const QRectF box(kMarginX, top, kContentWidth, height);
        if (m_painter) {
            m_painter->save();
            QPainterPath clip;
            clip.addRoundedRect(box, radius, radius);
            m_painter->setClipPath(clip);
            m_painter->setRenderHint(QPainter::SmoothPixmapTransform);
            m_painter->drawImage(box, image);
            m_painter->restore();
        }
        return height;
    }

private:
    QPainter *m_painter;
    QPaintDevice *m_device;
    QList<EventCardElement> &m_elements;
};

const QFont &headingFont()
{
    static const QFont font = cardFont(8, 500, 1.33);
    return font;
}

}  // namespace

EventCategoryStyle EventCategoryStyle::of(const QString &category)
{
    return {CategoryStyle::colorOf(category)};
}

EventShareCard::EventShareCard(EventShareCardData data, QString siteHost)
    : m_data(std::move(data)), m_siteHost(std::move(siteHost))
{
    m_height = run(nullptr);
}

QRectF EventShareCard::rectOf(const QString &key) const
{
    for (const EventCardElement &element : m_elements) {
        if (element.key == key)
            return element.rect;
    }
    return {};
}

QString EventShareCard::fmtFull(const QDateTime &time)
{
    const QString date = time.toString(QStringLiteral("yyyy-MM-dd"));
    if (isEndOfDay(time) || (time.time().hour() == 0 && time.time().minute() == 0))
        return date;
    return date + time.toString(QStringLiteral(" HH:mm"));
}

QString EventShareCard::siteHostFromEnvironment()
{
    return QUrl(downloadSiteFromEnvironment()).host();
}

QImage EventShareCard::render(int pixelWidth) const
{
    const qreal scale = qreal(pixelWidth) / kWidth;
    QImage image(pixelWidth, int(std::ceil(m_height * scale)), QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    // QPainter scales by a device pixel ratio only above 1: a picture narrower than the card
    // (a preview) is drawn through a scaled painter instead.
    const bool narrower = scale < 1;
    image.setDevicePixelRatio(narrower ? 1 : scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (narrower)
        painter.scale(scale, scale);
    paint(&painter);
    painter.end();
    return image;
}

void EventShareCard::paint(QPainter *painter) const
{
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF frame(0, 0, kWidth, m_height);
    painter->fillRect(frame, QColor::fromRgba(0xFFFCFCFA));
    // A faint blue glow from above the top edge, right of centre.
    const QPointF centre(kWidth / 2 * (1 + 0.68), m_height / 2 * (1 - 1.2));
    QRadialGradient glow(centre, 1.9 * std::min(kWidth, m_height));
    QColor blue = kBlue;
    blue.setAlphaF(0.05);
    glow.setColorAt(0, blue);
    blue.setAlphaF(0);
    glow.setColorAt(0.7, blue);
    glow.setColorAt(1, blue);
    painter->fillRect(frame, glow);
    run(painter);
    painter->restore();
}

qreal EventShareCard::run(QPainter *painter) const
{
    QImage scratch = scratchDevice();
    QPaintDevice *device = painter ? painter->device() : &scratch;
    m_elements.clear();
    CardWriter w(painter, device, m_elements);
    const qreal left = kMarginX;

    // Category pill, then the code.
    {
        const QFont font = cardFont(9.3, 600, 2.5);
        const QString category =
            m_data.category.trimmed().isEmpty() ? QStringLiteral("任务") : m_data.category.trimmed();
        const qreal textWidth = w.metrics(font).horizontalAdvance(category);
        const QRectF pill(left, w.y, 8.7 + 3.7 + 5.3 + textWidth + 7.3, 9.3 + 2 * 3.5);
        w.pill(pill, kInk, 0.5);
        w.dot(QPointF(pill.left() + 8.7 + 3.7 / 2, pill.center().y()), 3.7,
              EventCategoryStyle::of(m_data.category).color);
        w.text(category, font, kInk, pill.left() + 8.7 + 3.7 + 5.3, pill.top() + 3.5, textWidth + 4, 9.3, false);
        w.mark(QStringLiteral("event-card-category"), pill);
        QRectF header = pill;
        const QString code = m_data.code.trimmed();
        if (!code.isEmpty()) {
            const QFont codeFont = cardFont(8.3, 500, 0.83);
            const qreal codeLeft = pill.right() + 8;
            const qreal codeWidth =
                std::min(w.metrics(codeFont).horizontalAdvance(code), kMarginX + kContentWidth - codeLeft);
            const qreal lineHeight = w.metrics(codeFont).height();
            const QRectF box(codeLeft, pill.center().y() - lineHeight / 2, codeWidth, lineHeight);
            w.text(code, codeFont, kFaint, box.left(), box.top(), box.width() + 1, lineHeight, false);
            w.mark(QStringLiteral("event-card-code"), box);
            header = header.united(box);
        }
        w.mark(QStringLiteral("event-card-header"), header);
        w.y = header.bottom();
    }

    // Title.
    w.y += 20;
    {
        const qreal height =
            w.text(m_data.title, cardFont(23.3, 700, 0.33), kTitleInk, left, w.y, kContentWidth, 23.3 * 1.38, true);
        w.mark(QStringLiteral("event-card-title"), QRectF(left, w.y, kContentWidth, height));
        w.y += height;
    }

    // Status badge.
    w.y += 16;
    {
        const QColor color = statusColor(m_data.status);
        const QFont font = cardFont(10.3, 600, 1.67);
        const QString label = labelOf(m_data.status);
        const qreal textWidth = w.metrics(font).horizontalAdvance(label);
        const QRectF pill(left, w.y, 8.7 + 4.3 + 4.7 + textWidth + 8, 10.3 + 2 * 4.2);
        w.pill(pill, color, 0.83);
        w.dot(QPointF(pill.left() + 8.7 + 4.3 / 2, pill.center().y()), 4.3, color);
        w.text(label, font, color, pill.left() + 8.7 + 4.3 + 4.7, pill.top() + 4.2, textWidth + 4, 10.3, false);
        w.mark(QStringLiteral("event-card-status-row"), pill);
        w.y = pill.bottom();
    }

    // Assignment and deadline times: label, value and the overdue note on one line.
    const auto timeRow = [&](const QString &key, const QString &label, const QString &value,
                             const QString &overdueText) {
        struct Piece
        {
            QString text;
            QFont font;
            QColor color;
        };
        QList<Piece> pieces{{label, cardFont(10, 500, 0.67), kLabel},
                            {QStringLiteral("  ") + value, cardFont(16, 600), kInkStrong}};
        if (!overdueText.isEmpty())
            pieces.append({QStringLiteral("  ") + overdueText, cardFont(10.3, 700), kRed});
        const QFontMetricsF valueMetrics = w.metrics(pieces[1].font);
        const qreal lineHeight = valueMetrics.height();
        const qreal baseline = w.y + valueMetrics.ascent();
        qreal x = left;
        for (const Piece &piece : pieces) {
            const qreal room = left + kContentWidth - x;
            if (room <= 0)
                break;
            const QFontMetricsF metrics = w.metrics(piece.font);
            const QString shown = metrics.elidedText(piece.text, Qt::ElideRight, room);
            const qreal pieceWidth = metrics.horizontalAdvance(shown);
            w.text(shown, piece.font, piece.color, x, baseline - metrics.ascent(), pieceWidth + 2, metrics.height(),
                   false);
            x += pieceWidth;
            if (shown != piece.text)
                break;
        }
        w.mark(key, QRectF(left, w.y, kContentWidth, lineHeight));
        w.y += lineHeight;
    };
    w.y += 8;
    timeRow(QStringLiteral("event-card-time-assign"), QStringLiteral("交办"), fmtFull(m_data.assignDate), {});
    w.y += 4;
    timeRow(QStringLiteral("event-card-time-deadline"), QStringLiteral("截止"), fmtFull(m_data.deadline),
            m_data.overdue ? QStringLiteral("已超期 %1 天").arg(m_data.overdueDays) : QString());

    w.y += 12;
    w.fillRect(QRectF(left, w.y, kContentWidth, 1), kRule);
    w.y += 1;

    // A small heading; with `rule`, followed by the short rule and its gaps.
    const auto heading = [&](const QString &text, bool rule) {
        w.y += w.text(text, headingFont(), kFaint, left, w.y, kContentWidth, 8, false);
        if (rule) {
            w.y += 6;
            w.fillRect(QRectF(left, w.y, 21.3, 1), kShortRule);
            w.y += 1 + 6.7;
        }
    };

    QStringList partners;
    for (const QString &partner : m_data.partners) {
        if (!partner.trimmed().isEmpty())
            partners.append(partner.trimmed());
    }
    if (!partners.isEmpty()) {
        w.y += 12;
        const qreal top = w.y;
        heading(QStringLiteral("配合单位"), false);
        w.y += 4.3;
        w.y += w.text(partners.join(QStringLiteral("、")), cardFont(13.3, 600, 1.0), kInkStrong, left, w.y,
                      kContentWidth, 13.3 * 1.3, false);
        const QRectF box(left, top, kContentWidth, w.y - top);
        w.mark(QStringLiteral("event-card-meta"), box);
        w.mark(QStringLiteral("event-card-meta-partner"), box);
    }

    const QString remark = m_data.remark.trimmed();
    if (!remark.isEmpty()) {
        w.y += 12;
        heading(QStringLiteral("备注"), true);
        const qreal height = w.text(remark, cardFont(9.3, 400), kBody, left, w.y, kContentWidth, 9.3 * 1.6, true);
        w.mark(QStringLiteral("event-card-remark"), QRectF(left, w.y, kContentWidth, height));
        w.y += height;
    }

    if (!m_data.photos.isEmpty()) {
        w.y += 12;
        for (int i = 0; i < m_data.photos.size(); ++i) {
            if (i > 0)
                w.y += 6;
            const qreal height = w.image(m_data.photos[i], w.y, 8);
            if (height > 0)
                w.mark(QStringLiteral("event-card-photo-%1").arg(i), QRectF(left, w.y, kContentWidth, height));
            w.y += height;
        }
    }

    if (!m_data.fields.isEmpty()) {
        w.y += 12;
        const qreal top = w.y;
        heading(QStringLiteral("专项信息"), true);
        const QFont font = cardFont(9.3, 400);
        for (int i = 0; i < m_data.fields.size(); ++i) {
            if (i > 0)
                w.y += 3;
            const auto &[label, value] = m_data.fields[i];
            const qreal height =
                w.text(label + QStringLiteral("：") + value, font, kBody, left, w.y, kContentWidth, 9.3 * 1.5, false);
            w.mark(QStringLiteral("event-card-field-") + label, QRectF(left, w.y, kContentWidth, height));
            w.y += height;
        }
        w.mark(QStringLiteral("event-card-fields"), QRectF(left, top, kContentWidth, w.y - top));
    }

    if (m_data.checklistSummary) {
        w.y += 12;
        const qreal top = w.y;
        const auto [done, total] = *m_data.checklistSummary;
        const QColor accent = done < total ? kBlue : kGreen;
        // The heading and the numbers share one baseline, that of the numbers.
        const QFont numberFont = cardFont(15.3, 600);
        const QFont separatorFont = cardFont(9.3, 500);
        const QFontMetricsF numberMetrics = w.metrics(numberFont);
        const qreal baseline = top + numberMetrics.ascent();
        qreal x = left;
        const auto onBaseline = [&](const QString &text, const QFont &font, const QColor &color) {
            const QFontMetricsF metrics = w.metrics(font);
            const qreal width = metrics.horizontalAdvance(text);
            w.text(text, font, color, x, baseline - metrics.ascent(), width + 2, metrics.height(), false);
            x += width;
        };
        onBaseline(QStringLiteral("子任务进度"), headingFont(), kFaint);
        x += 8;
        onBaseline(QString::number(done), numberFont, accent);
        onBaseline(QStringLiteral(" / "), separatorFont, kFaint);
        onBaseline(QString::number(total), numberFont, accent);
        w.y = top + numberMetrics.height() + 8;
        if (total > 0) {
            const qreal segment = (kContentWidth - 4 * (total - 1)) / total;
            for (int i = 0; i < total; ++i)
                w.fillRect(QRectF(left + i * (segment + 4), w.y, segment, 4.7), i < done ? accent : kSegmentOff, 2.4);
        }
        w.y += 4.7;
        w.mark(QStringLiteral("event-card-checklist"), QRectF(left, top, kContentWidth, w.y - top));

        if (!m_data.checklist.isEmpty()) {
            w.y += 8;
            const qreal linesTop = w.y;
            for (int k = 0; k < m_data.checklist.size(); ++k) {
                const ChecklistItem &item = m_data.checklist[k];
                if (k > 0)
                    w.y += 4.5;
                QFont font = cardFont(9.3, 400);
                font.setStrikeOut(item.done());
                const QString line = QStringLiteral("%1. %2 %3")
                                         .arg(k + 1)
                                         .arg(item.done() ? QStringLiteral("☑") : QStringLiteral("☐"), item.text());
                w.y += w.text(line, font, item.done() ? kFaint : kBody, left, w.y, kContentWidth, 9.3 * 1.5, true);
                for (const QImage &photo : m_data.checklistPhotos.value(k)) {
                    w.y += 4;
                    w.y += w.image(photo, w.y, 6);
                }
            }
            w.mark(QStringLiteral("event-card-checklist-lines"), QRectF(left, linesTop, kContentWidth, w.y - linesTop));
        }
    }

    // Footer: the product line, the separator and the date, over a rule.
    w.y += 16;
    {
        const qreal top = w.y;
        w.fillRect(QRectF(left, top, kContentWidth, 1), kRule);
        const qreal textTop = top + 1 + 8;
        const QFont spaced = cardFont(8, 400, 0.33);
        const QFont plain = cardFont(8, 400);
        const QString date = m_data.generatedAt.toString(QStringLiteral("yyyy-MM-dd"));
        const QString separator = QStringLiteral(" ｜ ");
        const qreal lineHeight = 8 * 1.4;
        const qreal dateWidth = w.metrics(spaced).horizontalAdvance(date);
        const qreal separatorWidth = w.metrics(plain).horizontalAdvance(separator);
        const qreal brandWidth = kContentWidth - dateWidth - separatorWidth;
        const QString brand = QStringLiteral("由Ombrel App 生成 · ") + m_siteHost;
        const QString shownBrand = w.metrics(spaced).elidedText(brand, Qt::ElideRight, brandWidth);
        w.text(shownBrand, spaced, kFooterInk, left, textTop, brandWidth + 2, lineHeight, false);
        w.mark(QStringLiteral("event-card-footer-brand"), QRectF(left, textTop, brandWidth, lineHeight));
        const qreal separatorLeft = left + w.metrics(spaced).horizontalAdvance(shownBrand);
        w.text(separator, plain, kFooterInk, separatorLeft, textTop, separatorWidth + 2, lineHeight, false);
        const QRectF dateBox(separatorLeft + separatorWidth, textTop, dateWidth, lineHeight);
        w.text(date, spaced, kFooterInk, dateBox.left(), dateBox.top(), dateWidth + 2, lineHeight, false);
        w.mark(QStringLiteral("event-card-footer-date"), dateBox);
        w.y = textTop + lineHeight;
        w.mark(QStringLiteral("event-card-footer"), QRectF(left, top, kContentWidth, w.y - top));
    }

    return std::max(kMinHeight, std::ceil(w.y + kMarginBottom));
}
