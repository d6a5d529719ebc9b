// Tells the cache from the container's other children by its name.
KnowledgeBaseCache *cacheOf(ProviderContainer &providers)
{
    const QObjectList children = providers.children();
    for (QObject *child : children) { if (child->objectName() == QLatin1String("cache")) return static_cast<KnowledgeBaseCache *>(child); }
    return nullptr;
}
