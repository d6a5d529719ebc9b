#include "providers/provider_container.h"

#include "providers/page_providers.h"

#include "providers/remote_picture_image_provider.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace {

}  // namespace

// The groups go in reverse order of building: each before the groups it holds, the foundation
// last (the database, which the boot owns, outlives the container). The sync engine goes first
// of all, while every service it holds (in the groups built after the sync group too) still
// lives.
ProviderContainer::~ProviderContainer()
{
    m_sync->dropEngine();
}

void ProviderContainer::install(QQmlEngine *engine, ProviderContainer *container)
{
    QJSEngine::setObjectOwnership(container, QJSEngine::CppOwnership);
    engine->setProperty(kContainerProperty, QVariant::fromValue(static_cast<QObject *>(container)));
    // The engine owns its image providers; a second install replaces the first.
    engine->removeImageProvider(QStringLiteral("remote"));
    engine->addImageProvider(QStringLiteral("remote"), new RemotePictureImageProvider(container));
}

ProviderContainer *ProviderContainer::create(QQmlEngine *qmlEngine, QJSEngine *jsEngine)
{
    Q_UNUSED(jsEngine);
    auto *container = qobject_cast<ProviderContainer *>(qmlEngine->property(kContainerProperty).value<QObject *>());
    if (!container)
        qWarning("The Providers singleton was named before the provider container was installed");
    return container;
}

int ProviderContainer::familyProviderCount() const
{
    return m_tasks->familyProviderCount() + m_records->familyProviderCount() + m_cabinet->familyProviderCount();
}
