#pragma once

#include "app/find_item.h"
#include "core/db/app_database.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "core/update/download_site_stub.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "providers/provider_container.h"
#include "support/in_memory_credential_store.h"
#include "support/stand_in_service.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QDir>
#include <QInputMethodEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <algorithm>
#include <memory>

// One window with a settings screen over a provider container that talks to the stand-in
// service and a download site stub, both on loopback. Addresses the program would open are
// only noted; toasts are drawn by a host over the page, which is also the navigator's
// overlay (where the start-up prompt shows its dialog).
class SettingsScene
{
public:
    static inline const QString kUser = QStringLiteral("clerk");
    static inline const QString kPassword = QStringLiteral("secret-1");

    SettingsScene(int width, int height, bool dark = false) : m_width(width), m_height(height)
    {
        if (!service.start())
            qFatal("the stand-in service could not listen");
        service.seedAccount(kUser, kPassword);
        ProviderServices s;
        s.clock = &clock;
        s.timers = &timers;
        s.credentials = &credentials;
        s.service = ServiceConfig{};
        s.service->apiOrigin = service.origin();
        s.downloadSite = site.origin();
        s.appVersion = QStringLiteral("2.2.46+106");
        s.buildText = QStringLiteral("106");
        s.openUrl = [this](const QUrl &url) {
            opened.append(url);
            return true;
        };
        container = std::make_unique<ProviderContainer>(&db, &prefs, s);
        waitFor(container->account().loadCredentials());
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ProviderContainer::install(&engine, container.get());
        Theme::of(&engine)->setDark(dark);
        AppToast::of(&engine)->useTimers(toastTimers);
        AppToast::of(&engine)->setHostWidth(width);
        window.resize(width, height);
    }

    ~SettingsScene()
    {
        container->shell().navigator()->setOverlayParent(nullptr);
        // Some children belong to others (a section's dialog shown over the window): each is
        // deleted only while it still exists.
        QList<QPointer<QQuickItem>> children;
        for (QQuickItem *child : window.contentItem()->childItems())
            children.append(child);
        for (const QPointer<QQuickItem> &child : children)
            delete child.data();
    }

    AuthController *auth() { return container->account().authStateProvider(); }
    bool signIn() { return waitFor(auth()->login(kUser, kPassword)) == std::nullopt; }
    bool enterAsGuest()
    {
        waitFor(auth()->enterAsGuest());
        return auth()->guest();
    }

    // Loads a page of the settings folder (or, named with its folder, of another one), and
    // the toast host above it.
    bool load(const QString &page, const QVariantMap &properties = {})
    {
        const QString file = page.contains(QLatin1Char('/')) ? page : QStringLiteral("settings/") + page;
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/") + file));
        m_page = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        if (!m_page) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        m_page->setParentItem(window.contentItem());
        m_page->setSize(QSizeF(m_width, m_height));
        QQmlComponent hostComponent(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/design_system/AppToastHost.qml")));
        if (auto *host = qobject_cast<QQuickItem *>(hostComponent.create())) {
            host->setParentItem(window.contentItem());
            host->setSize(QSizeF(m_width, m_height));
            host->setZ(2000);
            container->shell().navigator()->setOverlayParent(host);
        }
        window.show();
        return QTest::qWaitForWindowExposed(&window);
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

    QQuickItem *page() const { return m_page; }
    QQuickItem *item(const QString &name) const { return findShownItem(window.contentItem(), name); }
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

    bool click(const QString &name)
    {
        QTest::qWait(30);
        QQuickItem *target = item(name);
        if (!target) {
            qWarning("no item %s", qPrintable(name));
            return false;
        }
        scrollIntoView(target);
        QTest::qWait(30);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        return true;
    }

    // Types into the text input inside the named item, as an input method commits text.
    bool type(const QString &field, const QString &text)
    {
        QQuickItem *editor = findShownItem(item(field), QStringLiteral("settingsFieldInput"));
        if (!editor)
            return false;
        editor->forceActiveFocus();
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(editor, &event);
        return true;
    }

    QString toastText() const { return text(QStringLiteral("toastMessage")); }

    bool shot(const QString &name)
    {
        QTest::qWait(900);  // past the entrance animations
        QDir().mkpath(QStringLiteral(LEDRA_SCREENS_DIR));
        const QImage image = window.grabWindow();
        return !image.isNull() && image.save(QStringLiteral(LEDRA_SCREENS_DIR "/") + name);
    }

    static void scrollIntoView(QQuickItem *target)
    {
        for (QQuickItem *up = target->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable") || up->inherits("QQuickListView"))
                continue;
            QQuickItem *content = up->property("contentItem").value<QQuickItem *>();
            const qreal y = target->mapToItem(content, QPointF(0, 0)).y();
            const qreal maxY = std::max<qreal>(0, up->property("contentHeight").toReal() - up->height());
            up->setProperty("contentY", std::clamp<qreal>(y - up->height() / 2, 0, maxY));
        }
    }

    TempHome home;
    StandInService service;
    DownloadSiteStub site;
    FixedClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 30))};
    ManualTimerSource timers;
    ManualTimerSource toastTimers;
    InMemoryCredentialStore credentials;
    PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("ledra.sqlite3"))), clock};
    QList<QUrl> opened;
    std::unique_ptr<ProviderContainer> container;
    QQmlEngine engine;
    QQuickWindow window;

private:
    QQuickItem *m_page = nullptr;
    int m_width;
    int m_height;
};
