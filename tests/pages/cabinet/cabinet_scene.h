/*
 * Gives cabinet UI tests a real QML window over a temporary database, with time held by a manual
 * clock and manual timers. The constructor wires the services into a container and installs that
 * in the engine, which has to happen before load() creates the page. Tests put rows and staged
 * files straight into the stores, then find items by object name and send mouse events to the
 * window. Pushed pages are shown by the test itself, and the scene owns them together with the
 * loaded page and the toast host until it is destroyed.
 */
#pragma once

#include "app/find_item.h"
#include "core/db/app_database.h"
#include "core/db/cabinet_dao.h"
#include "core/db/task_dao.h"
#include "core/devices/share_in_item.h"
#include "core/devices/share_in_store.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "providers/provider_container.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QtTest>

#include <algorithm>
#include <memory>

// Wednesday 15 May 2024, 10:00.
inline const QDateTime kCabinetNow(QDate(2024, 5, 15), QTime(10, 0));

// A window over a container on a temporary database at a fixed time, showing one cabinet
// page or view with the toast host above it; helpers that fill the cabinet and that find,
// tap, long-press and type by object name.
class CabinetScene
{
public:
    // With an origin, the container talks to the service there (the stand-in over loopback).
    CabinetScene(int width = 400, int height = 860, bool dark = false, const QString &apiOrigin = QString())
        : m_width(width), m_height(height)
    {
        // The services hold the addresses of members of this scene, so those members are declared
        // before the container and outlive it.
        ProviderServices services;
        services.clock = &clock;
        services.timers = &timers;
        services.credentials = &credentials;
        services.service = ServiceConfig{};
        services.service->apiOrigin = apiOrigin;
        services.downloadSite = QString();
        container = std::make_unique<ProviderContainer>(&db, &prefs, services);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ProviderContainer::install(&engine, container.get());
        Theme::of(&engine)->setDark(dark);
        // Toasts run on a timer source of their own, so a test can let a toast expire without
        // firing the container's timers, and the other way round.
        AppToast::of(&engine)->useTimers(toastTimers);
        AppToast::of(&engine)->setHostWidth(width);
        window.resize(width, height);
        // The view draws on the page's background; a plain tone of the theme stands in for it.
        window.setColor(dark ? QColor(0x14, 0x16, 0x1B) : QColor(0xF4, 0xF2, 0xEF));
    }

    ~CabinetScene()
    {
        // The items are deleted by hand because setParentItem() sets only the visual parent and
        // passes on no ownership. This body runs before the members are destroyed, so the engine
        // and window are still alive here, and also while the remaining events are drained.
        qDeleteAll(m_pushed);
        delete m_toastHost;
        delete m_page;
        drainEvents();
    }

    // Returns false when the page cannot be created, the window is not exposed or the ready item
    // does not show up in time. A toast host that cannot be created is not a failure here; the
    // page is then shown without it.
    bool load(const QString &file, const QString &readyItem)
    {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/") + file));
        m_page = qobject_cast<QQuickItem *>(component.create());
        if (!m_page) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        m_page->setParentItem(window.contentItem());
        m_page->setSize(QSizeF(m_width, m_height));
        QQmlComponent hostComponent(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/design_system/AppToastHost.qml")));
        m_toastHost = qobject_cast<QQuickItem *>(hostComponent.create());
        if (m_toastHost) {
            m_toastHost->setParentItem(window.contentItem());
            m_toastHost->setSize(QSizeF(m_width, m_height));
            // Stacks above pushed pages at 1000, which in turn cover the loaded page at its
            // default of 0.
            m_toastHost->setZ(2000);
        }
        window.show();
        return QTest::qWaitForWindowExposed(&window) && QTest::qWaitFor([&] { return item(readyItem) != nullptr; });
    }

    // Shows a page the navigator was asked to push, above the loaded one.
    QQuickItem *showPushed(const QUrl &page, const QVariantMap &properties)
    {
        QQmlComponent component(&engine, page);
        // Initial properties are set before the object is completed, so a page with required
        // properties can be created this way.
        auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
        if (!item) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(m_width, m_height));
        item->setZ(1000);
        m_pushed.append(item);
        return item;
    }

    QString addFolder(const QString &name, const QString &parent = QStringLiteral("cabinet-root"))
    {
        // Moves the shared clock, so two folders made in a row never fall on the same instant.
        // After three calls the clock stands 3 ms past kCabinetNow.
        clock.advanceMillis(1);
        return waitFor(db.cabinetDao().createFolder(name, parent));
    }

    qint64 addFile(const QString &name, int minutesAgo = 0, const std::optional<QString> &folderId = std::nullopt,
                   const QStringList &tags = {})
    {
        // Only the database row is made; nothing is written at this path, so the content cannot be
        // opened.
        AttachmentsCompanion row = AttachmentsCompanion::insert(name, QStringLiteral("/nowhere/") + name);
        // Counted back from the fixed start and not from the clock, which addFolder() moves. With
        // 90 minutes the shift is -5400 seconds, giving 08:30.
        row.createdAt = kCabinetNow.addSecs(-60 * minutesAgo);
        // Tags are stored as one JSON text: two tags a and b become ["a","b"], and no tags become
        // [].
        row.tags = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(tags)).toJson(QJsonDocument::Compact));
        if (folderId)
            row.folderId = *folderId;
        return waitFor(db.taskDao().insertAttachment(row));
    }

    // Puts a file into the share-in folder and lists it in the preferences, as if it had been
    // received. The id names the file, so it has to differ from call to call.
    void stage(const QString &id, const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(shareInDir());
        const QString path = QDir(shareInDir()).filePath(id + QStringLiteral(".bin"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        // The size comes from the bytes and not from the file, which is closed only when this
        // function returns. The list is kept in a member because each write replaces the whole
        // preference, earlier items included.
        m_staged.append(ShareInItem{id, name, path, {}, bytes.size(), 0});
        prefs.setString(kShareInItemsKey, ShareInItem::listToJson(m_staged));
    }

    QQuickItem *item(const QString &name) const { return findShownItem(window.contentItem(), name); }
    // An absent item and an empty text both give an empty string, so use item() to tell whether
    // something is there.
    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }

    QPoint centreOf(QQuickItem *target) const
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    // Positioners place a new sheet's rows when the window polishes: waits until the item's
    // centre lies inside the window.
    bool placed(QQuickItem *target)
    {
        // The centre is worked out again on each turn, so it follows the item while the layout
        // moves it.
        return spinUntil([&] { return QRect(QPoint(0, 0), window.size()).contains(centreOf(target)); }, 5000);
    }

    bool click(const QString &name)
    {
        QQuickItem *target = item(name);
        if (!target || !placed(target)) {
            qWarning("no item %s in the window", qPrintable(name));
            return false;
        }
        QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(target));
        return true;
    }

    // Holds the press until the long press has been reported (the sheet it opens is there).
    bool longPress(const QString &name, const QString &opens)
    {
        QQuickItem *target = item(name);
        if (!target) {
            qWarning("no item %s", qPrintable(name));
            return false;
        }
        // Taken once, so the release lands where the press did even if the item moves or goes away
        // when the sheet opens.
        const QPoint at = centreOf(target);
        QTest::mousePress(&window, Qt::LeftButton, {}, at);
        const bool opened = QTest::qWaitFor([&] { return item(opens) != nullptr; }, 5000);
        // Also reached when nothing opened, so the button is not left down for the next action.
        QTest::mouseRelease(&window, Qt::LeftButton, {}, at);
        return opened;
    }

    // Sets the property directly, without key events or focus, so key handlers do not run. A
    // missing field records a failure and leaves this function, but the caller carries on.
    void type(const QString &field, const QString &value)
    {
        QQuickItem *editor = item(field);
        QVERIFY2(editor, qPrintable(field));
        editor->setProperty("text", value);
    }

    bool hasToast(const QString &message) const { return hasToastBelow(window.contentItem(), message); }

    // Searches the visual children depth first and compares the whole text. Visibility is not
    // checked, so a message still in the tree counts even if it is hidden.
    static bool hasToastBelow(QQuickItem *at, const QString &message)
    {
        for (QQuickItem *child : at->childItems()) {
            if (child->objectName() == QLatin1String("toastMessage") && child->property("text").toString() == message)
                return true;
            if (hasToastBelow(child, message))
                return true;
        }
        return false;
    }

    bool shot(const QString &name)
    {
        // Real time, not the manual clock: it gives the window a moment to draw pending changes
        // before the grab.
        QTest::qWait(150);
        return window.grabWindow().save(QStringLiteral(LEDRA_SCREENS_DIR "/") + name + QStringLiteral(".png"));
    }

    // Declared first because the preferences and the database take their file paths from it; being
    // destroyed last, it outlives both.
    TempHome home;
    FixedClock clock{kCabinetNow};
    ManualTimerSource timers;
    ManualTimerSource toastTimers;
    InMemoryCredentialStore credentials;
    PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("ledra.sqlite3"))), clock};
    std::unique_ptr<ProviderContainer> container;
    // Declared after the container and therefore destroyed before it, so QML objects do not
    // outlast what was installed for them.
    QQmlEngine engine;
    QQuickWindow window;

private:
    int m_width;
    int m_height;
    QQuickItem *m_page = nullptr;
    QQuickItem *m_toastHost = nullptr;
    QList<QQuickItem *> m_pushed;
    QList<ShareInItem> m_staged;
};
