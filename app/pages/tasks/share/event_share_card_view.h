#pragma once

#include "app_export.h"
#include "pages/tasks/share/event_share_sheet_state.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>


// The preview of the event card in its sheet: the sheet's card laid out at its own width of
// 360 and drawn scaled to the item's width (one painted item per sheet, never per row).
class LEDRA_APP_EXPORT EventShareCardView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(EventShareSheetState *sheet READ sheet WRITE setSheet NOTIFY sheetChanged)
    // The corners are cut to this radius (in the item's pixels).
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit EventShareCardView(QQuickItem *parent = nullptr);

    EventShareSheetState *sheet() const { return m_sheet; }
    void setSheet(EventShareSheetState *sheet);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);

    void paint(QPainter *painter) override;

signals:
    void sheetChanged();
    void radiusChanged();

private:
    QPointer<EventShareSheetState> m_sheet;
    qreal m_radius = 0;
};
