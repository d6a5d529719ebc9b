#include "design_system/desktop_pointing_area.h"

#include <QMouseEvent>
#include <QPointerEvent>
#include <QPointingDevice>

DesktopPointingArea::DesktopPointingArea(QQuickItem *parent) : QQuickItem(parent)
{
    setFiltersChildMouseEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
}

void DesktopPointingArea::setBlankTarget(QQuickItem *target)
{
    if (target == m_blankTarget)
        return;
    m_blankTarget = target;
    emit blankTargetChanged();
}

bool DesktopPointingArea::mouseLike() const
{
    return m_kind == QLatin1String("mouse") || m_kind == QLatin1String("trackpad");
}

bool DesktopPointingArea::childMouseEventFilter(QQuickItem *item, QEvent *event)
{
    note(event);
    watchBlank(event, item && item == m_blankTarget);
    return false;
}

void DesktopPointingArea::mousePressEvent(QMouseEvent *event)
{
    note(event);
    watchBlank(event, true);
    event->accept();
}

void DesktopPointingArea::mouseReleaseEvent(QMouseEvent *event)
{
    watchBlank(event, true);
}

void DesktopPointingArea::watchBlank(QEvent *event, bool onBlank)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return;
    if (type == QEvent::MouseButtonPress) {
        m_blankPress = onBlank ? std::optional<QPointF>(mouse->scenePosition()) : std::nullopt;
        return;
    }
    const std::optional<QPointF> press = std::exchange(m_blankPress, std::nullopt);
    if (onBlank && press && (mouse->scenePosition() - *press).manhattanLength() < 8)
        emit blankTapped();
}

void DesktopPointingArea::note(QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::TouchBegin && type != QEvent::TabletPress)
        return;
    auto *pointer = static_cast<QPointerEvent *>(event);
    const QPointingDevice *device = pointer->pointingDevice();
    switch (device ? device->type() : QInputDevice::DeviceType::Unknown) {
    case QInputDevice::DeviceType::Mouse:
        m_kind = QStringLiteral("mouse");
        break;
    case QInputDevice::DeviceType::TouchPad:
        m_kind = QStringLiteral("trackpad");
        break;
    case QInputDevice::DeviceType::TouchScreen:
        m_kind = QStringLiteral("touch");
        break;
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
    case QInputDevice::DeviceType::Puck:
        m_kind = QStringLiteral("stylus");
        break;
    default:
        m_kind = QStringLiteral("other");
        break;
    }
    m_ctrl = pointer->modifiers().testFlag(Qt::ControlModifier);
    m_shift = pointer->modifiers().testFlag(Qt::ShiftModifier);
    emit pressed();
}
