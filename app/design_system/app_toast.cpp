#include "design_system/app_toast.h"

#include "design_system/module_singleton.h"

AppToast::AppToast(QObject *parent) : QObject(parent), m_queue(std::make_unique<ToastQueue>(m_qtTimers)) {}

AppToast::~AppToast() = default;

AppToast *AppToast::of(QQmlEngine *engine)
{
    return ledraSingleton<AppToast>(engine, "AppToast");
}

void AppToast::show(const QString &message, Options options)
{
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
