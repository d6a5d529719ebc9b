#pragma once

#include "app/find_item.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "pages/tasks/share/share_screens.h"
#include "providers/provider_container.h"
#include "support/fake_device_services.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QDir>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// One window with a page of the module over a provider container on a temporary home and a
// fixed clock, the fake clipboard, share sheet and save dialog behind TaskShareScreens, and
// a toast host above the page.
class RecycleShareScene
{
public:
    static inline const QDateTime kNow{QDate(2026, 3, 4), QTime(10, 30)};

    RecycleShareScene(int width, int height, bool dark = false) : m_width(width), m_height(height)
    {
        ProviderServices s;
        s.clock = &clock;
        s.timers = &timers;
        s.credentials = &credentials;
        s.service = ServiceConfig{};
        s.downloadSite = QString();
        container = std::make_unique<ProviderContainer>(&db, &prefs, s);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ProviderContainer::install(&engine, container.get());
        Theme::of(&engine)->setDark(dark);
        AppToast::of(&engine)->useTimers(toastTimers);
        AppToast::of(&engine)->setHostWidth(width);
        TaskShareScreens::of(&engine)->useServices(&services);
        window.resize(width, height);
        // As the program's window: what a page makes asynchronously is made between frames.
        engine.setIncubationController(window.incubationController());
    }

    ~RecycleShareScene() { deleteWindowItems(window.contentItem()); }

    qint64 addTask(const QString &name, const QString &category = QStringLiteral("任务"), int dueInDays = 2)
    {
        TasksCompanion task = TasksCompanion::insert(name, TaskSource::other, kNow.addDays(-3),
                                                     kNow.addDays(dueInDays), TaskStatus::progress, TaskPriority::mid);
        task.category = category;
        task.createdAt = kNow.addDays(-3);
        return waitFor(db.taskDao().insertTask(task));
    }

    void deleteAt(qint64 id, const QDateTime &when)
    {
        clock.setNow(when);
        waitFor(db.taskDao().softDeleteTask(id));
        clock.setNow(kNow);
    }

    // Loads a page of the module (a path under pages/) over the window.
    bool load(const QString &page, const QVariantMap &properties = {})
    {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/") + page));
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
        }
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    QQuickItem *page() const { return m_page; }
    QQuickItem *item(const QString &name) const { return findShownItem(window.contentItem(), name); }

    bool click(const QString &name)
    {
        QTest::qWait(30);
        QQuickItem *target = item(name);
        if (!target) {
            qWarning("no item %s", qPrintable(name));
            return false;
        }
        QTest::qWait(30);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        return true;
    }

    QString toastText() const
    {
        QQuickItem *message = item(QStringLiteral("toastMessage"));
        return message ? message->property("text").toString() : QString();
    }

    // Whether a toast card with that message shows (several may show at once).
    bool showsToast(const QString &text) const { return showsToastBelow(window.contentItem(), text); }

    bool shot(const QString &name)
    {
        QTest::qWait(700);  // past the entrance animations
        QDir().mkpath(QStringLiteral(LEDRA_SCREENS_DIR));
        const QImage image = window.grabWindow();
        return !image.isNull() && image.save(QStringLiteral(LEDRA_SCREENS_DIR "/") + name);
    }

    TempHome home;
    FixedClock clock{kNow};
    ManualTimerSource timers;
    ManualTimerSource toastTimers;
    InMemoryCredentialStore credentials;
    PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("ledra.sqlite3"))), clock};
    FakeClipboard clipboard;
    FakeShareSheet shareSheet;
    FakeFileSaveDialog saveDialog;
    TaskShareServices services{clipboard, shareSheet, saveDialog};
    std::unique_ptr<ProviderContainer> container;
    QQmlEngine engine;
    QQuickWindow window;

private:
    static bool showsToastBelow(QQuickItem *root, const QString &text)
    {
        const QList<QQuickItem *> children = root->childItems();
        for (QQuickItem *child : children) {
            if (!child->isVisible())
                continue;
            if (child->objectName() == QLatin1String("toastMessage") && child->property("text").toString() == text)
                return true;
            if (showsToastBelow(child, text))
                return true;
        }
        return false;
    }

    QQuickItem *m_page = nullptr;
    int m_width;
    int m_height;
};
