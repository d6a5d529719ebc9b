#pragma once

#include <QObject>

class ProviderContainer;
class QQmlEngine;

// The engine property that ProviderContainer::install sets to the container. An engine has no
// member of ours to hold it, so it hangs on the engine by this name; read it only through
// installedProviders().
inline constexpr char kContainerProperty[] = "ledraProviderContainer";

// The provider container installed in the engine that made the object (a state class made
// in QML), or null when there is none (a page loaded on its own, a test without one).
// Unlike naming the `Providers` singleton, asking logs nothing when none is installed.
ProviderContainer *installedProviders(const QObject *object);
// The provider container installed in the engine, or null when there is none.
ProviderContainer *installedProviders(QQmlEngine *engine);
