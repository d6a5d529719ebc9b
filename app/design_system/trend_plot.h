#pragma once

#include "app_export.h"

#include "design_system/app_palette.h"
#include "design_system/trend_chart_data.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class TrendChartState;

// Draws the trend chart's bars or lines with their grid and axis labels in one item, and
// reports the bucket under the pointer for the tooltip. A change of the data moves the bars
// and points to their new values over 150 ms; `grow` scales the bars for their grow-in.
class LEDRA_APP_EXPORT TrendPlot : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TrendChartState *chart READ chart WRITE setChart NOTIFY chartChanged)
    Q_PROPERTY(AppPalette palette READ palette WRITE setPalette NOTIFY paletteChanged)
    Q_PROPERTY(qreal grow READ grow WRITE setGrow NOTIFY growChanged)
    // The bucket under the pointer, or -1.
    Q_PROPERTY(int hoverIndex READ hoverIndex NOTIFY hoverChanged)
    Q_PROPERTY(QString tooltipText READ tooltipText NOTIFY hoverChanged)
    // The point the tooltip stands on: above the taller rod or the higher point.
    Q_PROPERTY(QPointF tooltipAnchor READ tooltipAnchor NOTIFY hoverChanged)

public:
    explicit TrendPlot(QQuickItem *parent = nullptr);

    TrendChartState *chart() const { return m_chart; }
    void setChart(TrendChartState *chart);
    AppPalette palette() const { return m_palette; }
    void setPalette(const AppPalette &palette);
    qreal grow() const { return m_grow; }
    void setGrow(qreal grow);
    int hoverIndex() const { return m_hover; }
    QString tooltipText() const;
    QPointF tooltipAnchor() const;

    void paint(QPainter *painter) override;

signals:
    void chartChanged();
    void paletteChanged();
    void growChanged();
    void hoverChanged();

protected:
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void takeBody();
    void setHover(int index);
    // The body as drawn at this moment of the data transition.
    TrendBody shownBody() const;

    QPointer<TrendChartState> m_chart;
    AppPalette m_palette;
    qreal m_grow = 1;
    int m_hover = -1;
    TrendBody m_from;
    TrendBody m_to;
    QVariantAnimation m_transition;
};
