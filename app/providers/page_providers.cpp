#include "providers/page_providers.h"

#include "providers/provider_container.h"

#include <QQmlEngine>

ProviderContainer *installedProviders(const QObject *object)
{
    QQmlEngine *engine = object ? qmlEngine(object) : nullptr;
    if (!engine)
        return nullptr;
    // The engine property that ProviderContainer::install sets.
    return qobject_cast<ProviderContainer *>(engine->property("ledraProviderContainer").value<QObject *>());
}
