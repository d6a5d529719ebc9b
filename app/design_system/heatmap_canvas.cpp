/*
 * Draws a year of activity as a grid of squares and turns hover and taps into one selected square.
 * The setters feed rebuild(), which replaces the snapshot that painting, hit testing and tooltip
 * texts all read. Pointer events go through selectAt() or tapAt() to select(), which stores the
 * selection, signals it and asks for a repaint. A selection is either hovered or pinned, and only
 * a hovered one ends when the pointer leaves.
 */
#include "design_system/heatmap_canvas.h"

#include "design_system/theme_data.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPath>

namespace {

// An index past either end gives the nearest entry: -1 gives the first, 99 the last. The max must
// come before the cast, since -1 as size_t would be huge and clamp to the last entry.
HeatmapGranularity granularityAt(int index)
{
    const auto &all = EnumValues<HeatmapGranularity>::all;
    return all[std::clamp<size_t>(size_t(std::max(index, 0)), 0, all.size() - 1)];
}

}  // namespace

HeatmapCanvas::HeatmapCanvas(QQuickItem *parent)
    : QQuickPaintedItem(parent), m_year(QDate::currentDate().year()), m_now(QDateTime::currentDateTime()),
      m_snapshot(m_year, {}, m_granularity, m_now)
{
    setAntialiasing(true);
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::PointingHandCursor);
    // The snapshot already exists from the initialiser list; this call gives the item its implicit
    // size.
    rebuild(false);
}

void HeatmapCanvas::setYear(int year)
{
    if (year == m_year)
        return;
    m_year = year;
    rebuild(true);
}

void HeatmapCanvas::setByDay(const ActivityDays &byDay)
{
    // Compared by content: a recomputed map with the same days keeps the scroll position.
    if (byDay == m_byDay)
        return;
    m_byDay = byDay;
    rebuild(true);
}

void HeatmapCanvas::setGranularity(int granularity)
{
    // Compared after clamping, so an index out of range that lands on the current value rebuilds
    // nothing.
    const HeatmapGranularity value = granularityAt(granularity);
    if (value == m_granularity)
        return;
    m_granularity = value;
    // The same days stay in the same columns, so no new scroll is requested.
    rebuild(false);
}

void HeatmapCanvas::setNow(const QDateTime &now)
{
    if (now == m_now)
        return;
    m_now = now;
    rebuild(false);
}

void HeatmapCanvas::setPalette(const AppPalette &palette)
{
    if (palette == m_palette)
        return;
    m_palette = palette;
    // Colours are not part of the snapshot, so a repaint is enough.
    emit paletteChanged();
    update();
}

void HeatmapCanvas::rebuild(bool newData)
{
    m_snapshot = HeatSnapshot(m_year, m_byDay.map, m_granularity, m_now);
    setImplicitSize(m_snapshot.width(), HeatSnapshot::kHeight);
    // A selection is a grid position, not a date: after a change of year it stays on the same
    // column and row if that square is in range. The column is checked first because the new year
    // may have fewer weeks.
    if (m_selected
        && (m_selected->cell.column >= m_snapshot.weeks()
            || !m_snapshot.inRange(m_selected->cell.column, m_selected->cell.row)))
        select(std::nullopt);
    if (newData && !m_autoScrollPending) {
        m_autoScrollPending = true;
        emit autoScrollPendingChanged();
    }
    emit inputsChanged();
    // The texts of a kept selection may have changed with the data or the granularity.
    emit selectionChanged();
    update();
}

qreal HeatmapCanvas::takeAutoScroll(qreal visibleWidth)
{
    // The flag drops on the first call; later calls still return a position for the width given.
    if (m_autoScrollPending) {
        m_autoScrollPending = false;
        emit autoScrollPendingChanged();
    }
    return m_snapshot.autoScrollX(visibleWidth);
}

QString HeatmapCanvas::tooltipTitle() const
{
    return m_selected ? m_snapshot.tooltipOf(m_selected->cell.column, m_selected->cell.row).title : QString();
}

QString HeatmapCanvas::tooltipDetail() const
{
    return m_selected ? m_snapshot.tooltipOf(m_selected->cell.column, m_selected->cell.row).detail : QString();
}

qreal HeatmapCanvas::tooltipLeft() const
{
    return m_selected ? m_snapshot.tooltipPlacementOf(m_selected->cell.column, m_selected->cell.row).left : 0;
}

qreal HeatmapCanvas::tooltipEdge() const
{
    return m_selected ? m_snapshot.tooltipPlacementOf(m_selected->cell.column, m_selected->cell.row).edge : 0;
}

bool HeatmapCanvas::tooltipBelow() const
{
    return m_selected && m_snapshot.tooltipPlacementOf(m_selected->cell.column, m_selected->cell.row).below;
}

void HeatmapCanvas::select(std::optional<Selection> selection)
{
    // The pinned flag takes part in the comparison, so pinning a square that is already hovered
    // counts as a change.
    if (selection == m_selected)
        return;
    m_selected = selection;
    emit selectionChanged();
    update();
}

void HeatmapCanvas::selectAt(const QPointF &point, bool pinned)
{
    const HeatCell cell = m_snapshot.cellAt(point);
    if (m_snapshot.inRange(cell.column, cell.row))
        select(Selection{cell, pinned});
    else if (pinned)
        select(std::nullopt);
}

void HeatmapCanvas::tapAt(const QPointF &point)
{
    // Tapping a hovered square pins it, since it is not pinned yet; the next tap there clears it.
    if (m_selected && m_selected->pinned && m_selected->cell == m_snapshot.cellAt(point))
        select(std::nullopt);
    else
        selectAt(point, true);
}

void HeatmapCanvas::leave()
{
    if (m_selected && !m_selected->pinned)
        select(std::nullopt);
}

void HeatmapCanvas::hoverMoveEvent(QHoverEvent *event)
{
    // The window re-sends a hover after a tap without any movement; only a real move turns
    // a pinned square into a hovered one.
    if (event->position() == m_pointer)
        return;
    m_pointer = event->position();
    selectAt(event->position(), false);
}

void HeatmapCanvas::hoverLeaveEvent(QHoverEvent *)
{
    // Forgetting the position makes a return to the very same point count as a move.
    m_pointer = QPointF(-1, -1);
    leave();
}

void HeatmapCanvas::mousePressEvent(QMouseEvent *event)
{
    // Taken here so that the release comes to this item.
    m_pointer = event->position();
    event->accept();
}

void HeatmapCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    m_pointer = event->position();
    // A press dragged off the item and released outside is no tap.
    if (contains(event->position()))
        tapAt(event->position());
}

void HeatmapCanvas::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const bool dark = m_palette.isDark();
    // Indexed by heat level, 0 to 4, so it needs exactly five entries.
    const QColor levelColors[] = {
        dark ? QColor::fromRgba(0x11FFFFFF) : QColor::fromRgba(0x0E1C1F26),
        withOpacity(m_palette.primary, 0.25),
        withOpacity(m_palette.primary, 0.48),
        withOpacity(m_palette.primary, 0.72),
        m_palette.primary,
    };
    const QColor outside = dark ? QColor::fromRgba(0x08FFFFFF) : QColor::fromRgba(0x051C1F26);
    const auto squareOf = [](int column, int row) {
        // Column 2, row 3 starts at x = 16 * 2 + 16 = 48 and y = 16 * 3 + 15 = 63; a square of 13
        // leaves a gap of 3.
        return QRectF(HeatSnapshot::kPitch * column + HeatSnapshot::kLeft,
                      HeatSnapshot::kPitch * row + HeatSnapshot::kTop, HeatSnapshot::kCell, HeatSnapshot::kCell);
    };

    painter->setPen(Qt::NoPen);
    for (int column = 0; column < m_snapshot.weeks(); ++column) {
        for (int row = 0; row < 7; ++row) {
            painter->setBrush(m_snapshot.inRange(column, row) ? levelColors[m_snapshot.levelOf(column, row)] : outside);
            painter->drawRoundedRect(squareOf(column, row), 3, 3);
        }
    }

    const auto outline = [&](const HeatCell &cell, qreal width, const QColor &color) {
        painter->setPen(QPen(color, width));
        painter->setBrush(Qt::NoBrush);
        // The pen is centred on its path, so the half-unit inset keeps most of the stroke within
        // the square: a width of 1.4 reaches only 0.2 past the edge.
        painter->drawRoundedRect(squareOf(cell.column, cell.row).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    };
    // Today can lie before or after the year shown, and then has no square to outline.
    if (m_snapshot.todayWeek() >= 0 && m_snapshot.todayWeek() < m_snapshot.weeks())
        outline({m_snapshot.todayWeek(), m_snapshot.todayRow()}, 1.4,
                dark ? withOpacity(Qt::white, 0.85) : m_palette.ink);
    // Drawn after today's outline, so it lies on top when both are on one square.
    if (m_selected)
        outline(m_selected->cell, 1.6, m_palette.primary);

    painter->setFont(paintedTextFont(painter, 8.5, 600));
    painter->setPen(withOpacity(m_palette.inkTertiary, 0.9));
    const std::pair<int, const char16_t *> weekdays[] = {{0, u"一"}, {2, u"三"}, {4, u"五"}};
    for (const auto &[row, text] : weekdays) {
        const QRectF box(0, HeatSnapshot::kPitch * row + HeatSnapshot::kTop, HeatSnapshot::kLeft, HeatSnapshot::kCell);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf16(text));
    }
    painter->setFont(paintedTextFont(painter, 9, 600));
    painter->setPen(m_palette.inkSecondary);
    for (const HeatMonthLabel &label : m_snapshot.monthLabels()) {
        // Four columns wide (64), because a month's name does not fit over a single square.
        const QRectF box(HeatSnapshot::kPitch * label.column + HeatSnapshot::kLeft, 0, 4 * HeatSnapshot::kPitch,
                         HeatSnapshot::kTop);
        painter->drawText(box, Qt::AlignLeft | Qt::AlignVCenter, label.text);
    }
}
