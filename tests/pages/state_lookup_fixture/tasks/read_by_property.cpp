// Reads the container that the engine holds under a name.
ProviderContainer *containerOf(QQmlEngine *engine)
{
    const int sizes[] = {1, 2}; (void)sizes;
    return qobject_cast<ProviderContainer *>(engine->property("container").value<QObject *>());
}
