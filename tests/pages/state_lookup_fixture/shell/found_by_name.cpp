// Finds the shared tab by the name it was given.
TabIndexNotifier &tabOf(ProviderContainer &providers)
{
    return *providers.findChild<TabIndexNotifier *>(QStringLiteral("tab"));
}
