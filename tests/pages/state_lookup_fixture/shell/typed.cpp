// Takes the shared tab typed; neither findChild(), objectName() nor ->property() runs here.
TabIndexNotifier &tabOf(ProviderContainer &providers)
{
    providers.setObjectName(QStringLiteral("providers"));
    QObject::connect(&providers, &QObject::objectNameChanged, [] {});
    return providers.pageStates().homeTab.orMake([&] { return new TabIndexNotifier(&providers); });
}
