#pragma once

#include "core/update/download_site_stub.h"
#include "providers/container_fixture.h"
#include "support/stand_in_service.h"

#include <QList>
#include <QSignalSpy>
#include <QStringList>
#include <QUrl>

#include <memory>

// The messages of the toasts that a state reported, in order.
inline QStringList toastTexts(const QSignalSpy &spy)
{
    QStringList texts;
    for (const QList<QVariant> &call : spy)
        texts << call.at(0).toString();
    return texts;
}

// A container whose account lives in the stand-in service on loopback and whose download
// site is a stub on loopback; addresses the program asks the system to open are only noted
// (the system opens them while `opens` is true).
class SettingsContainerTest : public ContainerTest
{
protected:
    static inline const QString kUser = QStringLiteral("clerk");
    static inline const QString kPassword = QStringLiteral("secret-1");

    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        service.seedAccount(kUser, kPassword);
        makeContainer([this](ProviderServices &s) { wire(s); });
        waitFor(container->account().loadCredentials());
    }

    // The services the fixture's container is made with.
    virtual void wire(ProviderServices &s)
    {
        s.service->apiOrigin = service.origin();
        s.downloadSite = site.origin();
        s.appVersion = QStringLiteral("2.2.46+106");
        s.buildText = QStringLiteral("106");
        s.openUrl = [this](const QUrl &url) {
            opened.append(url);
            return opens;
        };
    }

    AuthController *auth() { return container->account().authStateProvider(); }
    bool signIn() { return waitFor(auth()->login(kUser, kPassword)) == std::nullopt; }

    StandInService service;
    DownloadSiteStub site;
    QList<QUrl> opened;
    bool opens = true;
};
