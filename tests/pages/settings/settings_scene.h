#pragma once

#include "core/update/download_site_stub.h"
#include "support/screen_scene.h"
#include "support/stand_in_service.h"

#include <QUrl>

// What the settings scene talks to besides the container: the stand-in service and the
// download site stub on loopback, and the addresses the program would have opened. A base of
// its own, made before the scene and gone after it.
struct SettingsStandIns
{
    StandInService service;
    DownloadSiteStub site;
    QList<QUrl> opened;
};

// One window with a settings screen over a provider container that talks to the stand-in
// service and a download site stub, both on loopback. Addresses the program would open are
// only noted; toasts are drawn by a host over the page, which is also the navigator's
// overlay (where the start-up prompt shows its dialog).
class SettingsScene : public SettingsStandIns, public ScreenScene
{
public:
    static inline const QString kUser = QStringLiteral("clerk");
    static inline const QString kPassword = QStringLiteral("secret-1");

    SettingsScene(int width, int height, bool dark = false)
        : ScreenScene(width, height, dark, QDateTime(QDate(2026, 3, 2), QTime(9, 30)))
    {
        if (!service.start())
            qFatal("the stand-in service could not listen");
        service.seedAccount(kUser, kPassword);
        makeContainer([this](ProviderServices &s) {
            s.service->apiOrigin = service.origin();
            s.downloadSite = site.origin();
            s.appVersion = QStringLiteral("2.2.46+106");
            s.buildText = QStringLiteral("106");
            s.openUrl = [this](const QUrl &url) {
                opened.append(url);
                return true;
            };
        });
        waitFor(container->account().loadCredentials());
        hostNavigatorOverlay();
    }

    AuthController *auth() { return container->account().authStateProvider(); }
    bool signIn() { return waitFor(auth()->login(kUser, kPassword)) == std::nullopt; }
    bool enterAsGuest()
    {
        waitFor(auth()->enterAsGuest());
        return auth()->guest();
    }

    // Loads a page at the top of the settings folder by its file name, or any page by its
    // path under app/pages ("settings/account/AccountSecurityPage.qml"), and the toast host
    // above it.
    bool load(const QString &page, const QVariantMap &properties = {})
    {
        const QString file = page.contains(QLatin1Char('/')) ? page : QStringLiteral("settings/") + page;
        return ScreenScene::load(QStringLiteral("pages/") + file, properties);
    }

    // The settings hub as the desktop's profile section shows it: no sign-out, with the
    // recycle bin and the backup rows; its group pages open as dialogs on a wide window.
    bool loadDesktopHub()
    {
        return load(QStringLiteral("SettingsPage.qml"), {{QStringLiteral("embedded"), true},
                                                         {QStringLiteral("showLogout"), false},
                                                         {QStringLiteral("showRecycleBin"), true},
                                                         {QStringLiteral("showImport"), true}});
    }

    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("(missing)");
    }
    // The item's top in the window.
    qreal top(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->mapToScene(QPointF(0, 0)).y() : -1;
    }

    // Types into the settings field of that name, as an input method commits text.
    bool type(const QString &field, const QString &text)
    {
        return ScreenScene::type(field, text, QStringLiteral("settingsFieldInput"));
    }

    QString toastText() const { return text(QStringLiteral("toastMessage")); }

protected:
    // A list scrolls its own rows: only the flickables that are no lists are moved.
    void bringIntoView(QQuickItem *target) override { scrollIntoView(target, false); }
};
