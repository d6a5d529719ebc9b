#pragma once

#include "core/models/checklist_item.h"
#include "core/models/enums.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// What the event card shows of one task. Filled by the share sheet from the task; images
// that failed to load are null and take no room.
struct EventShareCardData
{
    QString title;
    QString category;
    TaskStatus status = TaskStatus::progress;
    QString code;
    QDateTime assignDate;
    QDateTime deadline;
    QStringList partners;
    QString remark;
    QList<QPair<QString, QString>> fields;
    QList<QImage> photos;
    QList<QList<QImage>> checklistPhotos;
    std::optional<ChecklistSummary> checklistSummary;
    QList<ChecklistItem> checklist;
    bool overdue = false;
    int overdueDays = 0;
    QDateTime generatedAt;
};

struct EventCategoryStyle
{
    QColor color;
    static EventCategoryStyle of(const QString &category);
};

// One keyed part of the laid-out card and its box, in the card's logical pixels.
struct EventCardElement
{
    QString key;
    QRectF rect;
};

// The event card: a light, paper-like picture of one task, 360 logical pixels wide and at
// least 480 high, always in the light look. Lays itself out from the data and paints onto
// any QPainter; render() gives the image that the share sheet saves or shares.
class EventShareCard
{
public:
    static constexpr qreal kWidth = 360;
    static constexpr qreal kMinHeight = 480;
    // The width every photo is drawn at on the card (its content width), in logical pixels.
    static constexpr qreal kPhotoWidth = kWidth - 64;
    // A photo's width in device pixels on the card rendered `pixelWidth` wide: the largest it
    // needs to be decoded.
    static constexpr int photoPixelWidth(int pixelWidth = 1080)
    {
        return int(kPhotoWidth * pixelWidth / kWidth + 0.999);
    }

    // `siteHost` is the product's web address in the footer (the download site's host).
    EventShareCard(EventShareCardData data, QString siteHost);

    qreal height() const { return m_height; }
    // The keyed parts in the order they are laid out.
    const QList<EventCardElement> &elements() const { return m_elements; }
    // The box of a keyed part; an empty rectangle when the card has no such part.
    QRectF rectOf(const QString &key) const;

    void paint(QPainter *painter) const;
    // The card drawn `pixelWidth` pixels wide, at any width (1080 gives three device pixels
    // per logical pixel).
    QImage render(int pixelWidth = 1080) const;

    // "YYYY-MM-DD", then " HH:mm" unless the time is 23:59:59 or midnight.
    static QString fmtFull(const QDateTime &time);
    // The host of the download site of the environment; "" when none is configured.
    static QString siteHostFromEnvironment();

private:
    // Lays the card out (and paints it when given a painter); gives the card's height.
    qreal run(QPainter *painter) const;

    EventShareCardData m_data;
    QString m_siteHost;
    qreal m_height = kMinHeight;
    mutable QList<EventCardElement> m_elements;
};
