#pragma once

#include "app/find_item.h"
#include "core/auth/profile_prefs.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "pages/account/account_screens.h"
#include "providers/provider_container.h"
#include "support/fake_device_services.h"
#include "support/in_memory_credential_store.h"
#include "support/stand_in_service.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QDir>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// One window with an account screen over a provider container that talks to the stand-in
// service on loopback. The sync engine only records the keys it is asked to push; the file
// picker is a fake; toasts are drawn by a host over the page.
class AccountScene
{
public:
    struct Recorder final : SyncEngineLink
    {
        explicit Recorder(QStringList *keys) : keys(keys) {}
        void requestKvPush(const QString &key) override { keys->append(key); }
        QStringList *keys;
    };

    static inline const QString kUser = QStringLiteral("clerk");
    static inline const QString kPassword = QStringLiteral("secret-1");

    AccountScene(int width, int height, bool dark = false) : m_width(width), m_height(height)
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
        s.downloadSite = QString();
        s.syncEngine = [this](ProviderContainer &) { return std::make_unique<Recorder>(&pushed); };
        container = std::make_unique<ProviderContainer>(&db, &prefs, s);
        waitFor(container->account().loadCredentials());
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ProviderContainer::install(&engine, container.get());
        Theme::of(&engine)->setDark(dark);
        AppToast::of(&engine)->useTimers(toastTimers);
        AppToast::of(&engine)->setHostWidth(width);
        AccountScreens::of(&engine)->usePickers(files, camera);
        window.resize(width, height);
    }

    ~AccountScene()
    {
        deleteWindowItems(window.contentItem());
    }

    AuthController *auth() { return container->account().authStateProvider(); }

    bool signIn()
    {
        return waitFor(auth()->login(kUser, kPassword)) == std::nullopt;
    }

    bool load(const QString &page)
    {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/account/") + page));
        m_page = qobject_cast<QQuickItem *>(component.create());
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
        }
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    QQuickItem *item(const QString &name) const { return findShownItem(window.contentItem(), name); }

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

    // On the profile edit page: "更换头像", then the gallery in the source sheet, which takes
    // files.next; true once the change has settled.
    bool changeAvatarFromGallery()
    {
        QSignalSpy settled(AccountScreens::of(&engine), &AccountScreens::avatarChangeSettled);
        if (!click(QStringLiteral("profile-edit-avatar-change"))
            || !QTest::qWaitFor([&] { return item(QStringLiteral("avatar-pick-sheet")) != nullptr; })
            || !click(QStringLiteral("avatar-pick-gallery")))
            return false;
        return QTest::qWaitFor([&] { return settled.count() == 1; }, 5000);
    }

    // Types into the text input inside the named item, as an input method commits text.
    bool type(const QString &field, const QString &inputName, const QString &text)
    {
        QQuickItem *editor = findShownItem(item(field), inputName);
        if (!editor)
            return false;
        editor->forceActiveFocus();
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(editor, &event);
        return true;
    }

    QString toastText() const
    {
        QQuickItem *message = item(QStringLiteral("toastMessage"));
        return message ? message->property("text").toString() : QString();
    }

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
            if (!up->inherits("QQuickFlickable"))
                continue;
            QQuickItem *content = up->property("contentItem").value<QQuickItem *>();
            const qreal y = target->mapToItem(content, QPointF(0, 0)).y();
            const qreal maxY = std::max<qreal>(0, up->property("contentHeight").toReal() - up->height());
            up->setProperty("contentY", std::clamp<qreal>(y - up->height() / 2, 0, maxY));
        }
    }

    TempHome home;
    StandInService service;
    FixedClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 30))};
    ManualTimerSource timers;
    ManualTimerSource toastTimers;
    InMemoryCredentialStore credentials;
    PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("ledra.sqlite3"))), clock};
    FakeFileOpenPicker files;
    FakeImagePicker camera;
    QStringList pushed;
    std::unique_ptr<ProviderContainer> container;
    QQmlEngine engine;
    QQuickWindow window;

private:
    QQuickItem *m_page = nullptr;
    int m_width;
    int m_height;
};
