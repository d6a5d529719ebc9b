#include "providers/page_providers.h"

#include "providers/provider_container.h"

#include <QQmlEngine>

ProviderContainer *installedProviders(const QObject *object)
{
    return installedProviders(object ? qmlEngine(object) : nullptr);
}

ProviderContainer *installedProviders(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    return qobject_cast<ProviderContainer *>(engine->property(kContainerProperty).value<QObject *>());
}
