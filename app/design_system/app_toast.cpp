/*
 * Takes toast requests from C++ and QML, passes them to a ToastQueue, and works out how far down
 * the scene the watched items reach. The host's width has to be set before show() has any effect,
 * and it also decides whether the queue uses its wide mode. Each watched item's changes lead to
 * updateTopClearance(), which signals only when the result differs.
 */
#include "design_system/app_toast.h"

#include "design_system/module_singleton.h"

#include <QQuickItem>

#include <algorithm>

AppToast::AppToast(QObject *parent) : QObject(parent), m_queue(std::make_unique<ToastQueue>(m_qtTimers)) {}

AppToast::~AppToast() = default;

AppToast *AppToast::of(QQmlEngine *engine)
{
    return ledraSingleton<AppToast>(engine, "AppToast");
}

void AppToast::show(const QString &message, Options options)
{
    // A negative width means there is no host, so the message is dropped and not kept for later.
    if (m_hostWidth < 0)
        return;
    m_queue->push({message, options.icon, options.actionLabel, std::move(options.onAction)});
}

void AppToast::show(const QString &message, const QJSValue &options)
{
    Options parsed;
    if (options.isObject()) {
        if (options.hasProperty(QStringLiteral("icon")))
            parsed.icon = options.property(QStringLiteral("icon")).toString();
        if (options.hasProperty(QStringLiteral("actionLabel")))
            parsed.actionLabel = options.property(QStringLiteral("actionLabel")).toString();
        // A missing property reads as undefined, which is not callable, so onAction then stays
        // unset.
        const QJSValue action = options.property(QStringLiteral("onAction"));
        if (action.isCallable())
            parsed.onAction = [action]() mutable { action.call(); };
    }
    show(message, std::move(parsed));
}

void AppToast::setHostWidth(qreal width)
{
    if (width == m_hostWidth)
        return;
    m_hostWidth = width;
    if (width >= 0)
        m_queue->setWide(ToastQueue::isWideWidth(width));
    emit hostWidthChanged();
}

void AppToast::useTimers(TimerSource &timers)
{
    m_queue->useTimers(timers);
}

void AppToast::keepClearOf(QQuickItem *item)
{
    // Skipping an item already in the list keeps its signals from being connected twice.
    if (!item || m_keptClear.contains(item))
        return;
    m_keptClear << item;
    const auto update = [this] { updateTopClearance(); };
    connect(item, &QQuickItem::visibleChanged, this, update);
    connect(item, &QQuickItem::yChanged, this, update);
    connect(item, &QQuickItem::heightChanged, this, update);
    connect(item, &QQuickItem::windowChanged, this, update);
    // Once it is gone.
    connect(item, &QObject::destroyed, this, update, Qt::QueuedConnection);
    updateTopClearance();
}

void AppToast::updateTopClearance()
{
    // Pointers to destroyed items have become null and must go before the loop dereferences the
    // rest.
    m_keptClear.removeAll(nullptr);
    qreal lowest = 0;
    // Hidden items and those without a window do not count: visible bottoms at 48 and 72 give 72,
    // and no visible item gives 0.
    for (const QPointer<QQuickItem> &item : std::as_const(m_keptClear)) {
        if (item->isVisible() && item->window())
            lowest = std::max(lowest, item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).bottom());
    }
    if (lowest == m_topClearance)
        return;
    m_topClearance = lowest;
    emit topClearanceChanged();
}
