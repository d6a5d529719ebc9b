#include "providers/composition_root.h"

#include <QCoreApplication>

QString buildNumberOf(const QString &applicationVersion)
{
    const qsizetype plus = applicationVersion.indexOf(QLatin1Char('+'));
    return plus < 0 ? QString() : applicationVersion.mid(plus + 1).trimmed();
}

SyncEngineFactory programSyncEngine()
{
    return {};
}

ProviderServices programServices()
{
    ProviderServices services;
    services.buildText = buildNumberOf(QCoreApplication::applicationVersion());
    services.syncEngine = programSyncEngine();
    return services;
}
