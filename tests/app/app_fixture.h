#pragma once

#include "support/container_home.h"

#include <QDateTime>
#include <QQmlEngine>

// A provider container over a fresh temporary home, without a service or a download site, on
// the program's own clock and timers (these screens animate and time out in real time);
// installed as an engine's Providers for screen tests that load QML on their own.
class AppFixture : public ContainerHome
{
public:
    AppFixture() : ContainerHome(QDateTime::currentDateTime()) { makeContainer(realTime); }

    // The program's own clock and timers instead of the home's fixed and hand-moved ones.
    static void realTime(ProviderServices &services)
    {
        services.clock = nullptr;
        services.timers = nullptr;
    }

    void install(QQmlEngine &engine) { ProviderContainer::install(&engine, container.get()); }
};
