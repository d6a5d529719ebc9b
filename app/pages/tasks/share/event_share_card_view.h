#pragma once

#include "app_export.h"
#include "pages/tasks/share/event_share_sheet_state.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The preview of the event card in its sheet: the sheet's card laid out at its own width of
// 360 and shown scaled to the item's width (one item per sheet, never per row). The card is
// drawn into a picture of the item's size in device pixels on a worker thread, once per
// change of the card, the width or the radius, and the item shows that picture: repainting
// the sheet never draws the card again, and a card of twenty photos is never drawn on the UI
// thread. Until the first picture is ready the item shows nothing; a later change keeps the
// last picture (scaled to the new width) until its own is ready.
class LEDRA_APP_EXPORT EventShareCardView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(EventShareSheetState *sheet READ sheet WRITE setSheet NOTIFY sheetChanged)
    // The corners are cut to this radius (in the item's pixels).
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // Whether the item shows the picture of the card as it is now, at its width.
    Q_PROPERTY(bool upToDate READ upToDate NOTIFY upToDateChanged)

public:
    explicit EventShareCardView(QQuickItem *parent = nullptr);
    ~EventShareCardView() override;

    EventShareSheetState *sheet() const { return m_sheet; }
    void setSheet(EventShareSheetState *sheet);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool upToDate() const { return !m_shownTiles.isEmpty() && !m_rendering && !m_stale; }

    // The picture the item shows, in one piece (null before the first is ready).
    QImage shownImage() const;

    // The card drawn `pixelWidth` device pixels wide with its corners cut to `radius` (in
    // pixels of that picture), in strips no taller than `stripHeight`, top to bottom.
    static QList<QImage> renderStrips(const EventShareCard &card, int pixelWidth, qreal radius, int stripHeight);

signals:
    void sheetChanged();
    void radiusChanged();
    void upToDateChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // Asks for a new picture: drawn now on the worker, or after the one being drawn.
    void requestRender();
    void startRender();

    QPointer<EventShareSheetState> m_sheet;
    qreal m_radius = 0;
    // The strips shown, and the width in device pixels and the device pixel ratio they were drawn at.
    QList<QImage> m_shownTiles;
    int m_shownPixelWidth = 0;
    qreal m_shownRatio = 1;
    bool m_tilesChanged = false;
    bool m_rendering = false;
    // A change came while a picture was being drawn: another follows it.
    bool m_stale = false;
    // Pictures queued on the card's thread, dropped when the preview goes.
    EventCardJobs m_jobs;
};
