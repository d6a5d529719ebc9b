#pragma once

#include "app_export.h"

#include "design_system/activity_days.h"
#include "design_system/app_palette.h"
#include "design_system/heat_snapshot.h"

#include <QDateTime>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The activity heatmap's grid in one painted item: every square, today's outline, the
// selection and the weekday and month labels. Hovering selects the square under the mouse;
// a tap pins a square, a second tap on it lets it go. The tooltip's texts and place are
// properties that ActivityHeatmap.qml shows.
class LEDRA_APP_EXPORT HeatmapCanvas : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY inputsChanged)
    Q_PROPERTY(ActivityDays byDay READ byDay WRITE setByDay NOTIFY inputsChanged)
    // A HeatmapGranularity by position: daily, weekly, cumulative.
    Q_PROPERTY(int granularity READ granularity WRITE setGranularity NOTIFY inputsChanged)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY inputsChanged)
    Q_PROPERTY(AppPalette palette READ palette WRITE setPalette NOTIFY paletteChanged)
    Q_PROPERTY(int weeks READ weeks NOTIFY inputsChanged)
    // True until the view has scrolled to the current week; set again by a new year or map.
    Q_PROPERTY(bool autoScrollPending READ autoScrollPending NOTIFY autoScrollPendingChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    Q_PROPERTY(bool pinned READ pinned NOTIFY selectionChanged)
    Q_PROPERTY(int selectedColumn READ selectedColumn NOTIFY selectionChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectionChanged)
    Q_PROPERTY(QString tooltipTitle READ tooltipTitle NOTIFY selectionChanged)
    Q_PROPERTY(QString tooltipDetail READ tooltipDetail NOTIFY selectionChanged)
    Q_PROPERTY(qreal tooltipLeft READ tooltipLeft NOTIFY selectionChanged)
    // Below the square: the box's top; above it: its bottom.
    Q_PROPERTY(qreal tooltipEdge READ tooltipEdge NOTIFY selectionChanged)
    Q_PROPERTY(bool tooltipBelow READ tooltipBelow NOTIFY selectionChanged)
    Q_PROPERTY(BoxShadow tooltipShadow READ tooltipShadow CONSTANT)

public:
    explicit HeatmapCanvas(QQuickItem *parent = nullptr);

    int year() const { return m_year; }
    void setYear(int year);
    ActivityDays byDay() const { return m_byDay; }
    void setByDay(const ActivityDays &byDay);
    int granularity() const { return int(m_granularity); }
    void setGranularity(int granularity);
    QDateTime now() const { return m_now; }
    void setNow(const QDateTime &now);
    AppPalette palette() const { return m_palette; }
    void setPalette(const AppPalette &palette);

    const HeatSnapshot &snapshot() const { return m_snapshot; }
    int weeks() const { return m_snapshot.weeks(); }
    bool autoScrollPending() const { return m_autoScrollPending; }
    bool hasSelection() const { return m_selected.has_value(); }
    bool pinned() const { return m_selected && m_selected->pinned; }
    int selectedColumn() const { return m_selected ? m_selected->cell.column : -1; }
    int selectedRow() const { return m_selected ? m_selected->cell.row : -1; }
    QString tooltipTitle() const;
    QString tooltipDetail() const;
    qreal tooltipLeft() const;
    qreal tooltipEdge() const;
    bool tooltipBelow() const;
    // #33000000, 4 down, blur 12.
    static BoxShadow tooltipShadow() { return {QColor::fromRgba(0x33000000), 0, 4, 12}; }

    // Where to scroll for the current week in a view of that width; clears the pending flag.
    Q_INVOKABLE qreal takeAutoScroll(qreal visibleWidth);

    // Selects the square under a point of the grid when it has a colour; otherwise a pinned
    // request clears the selection and a hover leaves it.
    void selectAt(const QPointF &point, bool pinned);
    // A tap: lets a pinned square go, or pins the one under the point.
    void tapAt(const QPointF &point);
    // The pointer left the grid: a hover selection ends.
    void leave();

    void paint(QPainter *painter) override;

signals:
    void inputsChanged();
    void paletteChanged();
    void autoScrollPendingChanged();
    void selectionChanged();

protected:
    void hoverMoveEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Selection
    {
        HeatCell cell;
        bool pinned = false;
        bool operator==(const Selection &) const = default;
    };

    void rebuild(bool newData);
    void select(std::optional<Selection> selection);

    int m_year;
    ActivityDays m_byDay;
    HeatmapGranularity m_granularity = HeatmapGranularity::daily;
    QDateTime m_now;
    AppPalette m_palette;
    HeatSnapshot m_snapshot;
    bool m_autoScrollPending = true;
    std::optional<Selection> m_selected;
    // Where the pointer was last seen over the grid.
    QPointF m_pointer{-1, -1};
};
