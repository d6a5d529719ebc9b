#pragma once

#include <QObject>

class ProviderContainer;

// The provider container installed in the engine that made the object (a state class made
// in QML), or null when there is none (a page loaded on its own, a test without one).
// Unlike naming the `Providers` singleton, asking logs nothing when none is installed.
ProviderContainer *installedProviders(const QObject *object);
