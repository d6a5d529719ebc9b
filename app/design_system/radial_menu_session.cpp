/*
 * Turns pointer positions into menu sectors and carries one menu from opening to deletion. Moves
 * set the active sector through sectorAt, and a release or tap closes the menu before running that
 * sector's action. Closing only sets a flag and emits changed; the session lives on until finish()
 * emits finished and schedules its deletion.
 */
#include "design_system/radial_menu_session.h"

#include <QLineF>
#include <QtMath>

#include <algorithm>

namespace RadialGeometry {

QPointF clampCenter(const QPointF &position, const QSizeF &window, qreal topInset)
{
    const qreal reach = kRadius + kEdgeMargin;
    // std::clamp needs low <= high; a too small window takes the lower bound.
    const auto limit = [](qreal value, qreal low, qreal high) { return std::max(low, std::min(value, high)); };
    // With a reach of 136, a press at x = 50 in a window 800 wide moves to 136, and one at 790 to
    // 664.
    return {limit(position.x(), reach, window.width() - reach),
            limit(position.y(), topInset + reach, window.height() - reach)};
}

std::optional<int> sectorAt(const QPointF &center, int count, const QPointF &point)
{
    if (count <= 0)
        return std::nullopt;
    const qreal distance = QLineF(center, point).length();
    if (distance < kHubRadius || distance > kRadius)
        return std::nullopt;
    // Straight up is 0 degrees and angles grow clockwise on the screen (y points down).
    qreal angle = qRadiansToDegrees(std::atan2(point.y() - center.y(), point.x() - center.x())) + 90;
    if (angle < 0)
        angle += 360;
    const qreal width = 360.0 / count;
    // Half a sector is added so that sector 0 is centred on straight up: with 4 items, 330 degrees
    // becomes 375, wraps to 15 and gives sector 0.
    angle += width / 2;
    if (angle >= 360)
        angle -= 360;
    return std::clamp(static_cast<int>(angle / width), 0, count - 1);
}

}  // namespace RadialGeometry

RadialMenuSession::RadialMenuSession(QPointF center, QString title, QList<RadialActionItem> items, bool interactive,
                                     QObject *parent)
    : QObject(parent), m_center(center), m_title(std::move(title)), m_items(std::move(items)),
      m_interactive(interactive)
{
}

RadialMenuSession::~RadialMenuSession()
{
    // The view may have gone first; the QPointer is then null.
    if (m_view)
        m_view->deleteLater();
}

void RadialMenuSession::attachView(QObject *view)
{
    m_view = view;
}

QVariantList RadialMenuSession::itemsForView() const
{
    QVariantList list;
    for (const RadialActionItem &item : m_items) {
        list.append(QVariantMap{{QStringLiteral("id"), item.id},
                                {QStringLiteral("label"), item.label},
                                {QStringLiteral("icon"), item.icon},
                                {QStringLiteral("color"), item.color}});
    }
    return list;
}

void RadialMenuSession::setActive(std::optional<int> index)
{
    if (index == m_active)
        return;
    m_active = index;
    emit changed();
}

void RadialMenuSession::handleMove(QPointF position)
{
    if (m_closing)
        return;
    setActive(RadialGeometry::sectorAt(m_center, static_cast<int>(m_items.size()), position));
}

void RadialMenuSession::handleUp()
{
    if (m_closing)
        return;
    // Copied first because cancel() clears m_active; closing is already set when onTap runs, so a
    // second release does nothing.
    const std::optional<int> chosen = m_active;
    cancel();
    if (chosen && m_items[*chosen].onTap)
        m_items[*chosen].onTap();
}

void RadialMenuSession::startDwell()
{
    if (m_closing || m_dwelling)
        return;
    m_dwelling = true;
    // Drops the lit sector, so a later move or tap has to choose one again.
    m_active.reset();
    emit changed();
}

void RadialMenuSession::clearActive()
{
    setActive(std::nullopt);
}

void RadialMenuSession::cancel()
{
    if (m_closing)
        return;
    m_closing = true;
    m_active.reset();
    emit changed();
}

void RadialMenuSession::tapAt(QPointF position)
{
    handleMove(position);
    if (m_active)
        handleUp();
    else
        cancel();
}

void RadialMenuSession::finish()
{
    if (m_finished)
        return;
    // Set before cancel() emits changed, so that a handler calling finish() again returns at once.
    m_finished = true;
    // A host that goes with its window finishes a session that was still open.
    cancel();
    emit finished();
    deleteLater();
}
