#pragma once

// The desktop shell in a window over a provider container on a temporary database, for the
// screen tests that drive it.
#include "find_item.h"
#include <QtQuickTest/quicktest.h>
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "pages/shell/desktop_state.h"
#include "pages/shell/page_incubation.h"
#include "providers/provider_container.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QDir>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// Wednesday morning.
inline const QDateTime kDesktopNow(QDate(2024, 5, 15), QTime(10, 0));

// The database, the container and one window with the home shell in it.
class DesktopScene
{
public:
    explicit DesktopScene(int width = 1280, int height = 800, bool dark = false) : m_width(width), m_height(height)
    {
        ProviderServices services;
        services.clock = &clock;
        services.timers = &timers;
        services.credentials = &credentials;
        services.service = ServiceConfig{};
        services.downloadSite = QString();
        // What the program hands to the desktop's programs is recorded, never opened.
        services.openUrl = [this](const QUrl &url) {
            openedUrls.append(url);
            return true;
        };
        container = std::make_unique<ProviderContainer>(&db, &prefs, services);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ProviderContainer::install(&engine, container.get());
        Theme::of(&engine)->setDark(dark);
        AppToast::of(&engine)->useTimers(toastTimers);
        AppToast::of(&engine)->setHostWidth(width);
        window.resize(width, height);
        // As the program does: what the scene makes asynchronously (a section's screen) is
        // made a slice at a time between turns of the event loop, so tests wait for it as
        // users do.
        incubateInSlices(&engine, &window);
    }

    ~DesktopScene()
    {
        delete m_toastHost;
        delete m_dropArea;
        delete m_shell;
    }

    bool load()
    {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/shell/HomeShell.qml")));
        m_shell = qobject_cast<QQuickItem *>(component.create());
        if (!m_shell) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        m_shell->setParentItem(window.contentItem());
        m_shell->setSize(QSizeF(m_width, m_height));
        // The window's drop area and paste shortcut, as the application puts them over its screens.
        QQmlComponent dropComponent(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/shell/WindowFileDropArea.qml")));
        m_dropArea = qobject_cast<QQuickItem *>(dropComponent.create());
        if (!m_dropArea) {
            qWarning("%s", qPrintable(dropComponent.errorString()));
            return false;
        }
        m_dropArea->setParentItem(window.contentItem());
        m_dropArea->setSize(QSizeF(m_width, m_height));
        m_dropArea->setZ(999);
        QQmlComponent hostComponent(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/design_system/AppToastHost.qml")));
        m_toastHost = qobject_cast<QQuickItem *>(hostComponent.create());
        if (m_toastHost) {
            m_toastHost->setParentItem(window.contentItem());
            m_toastHost->setSize(QSizeF(m_width, m_height));
            m_toastHost->setZ(2000);
        }
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    qint64 addTask(const QString &name, const QDateTime &deadline, TaskStatus status = TaskStatus::progress,
                   const QString &category = QStringLiteral("任务"))
    {
        TasksCompanion task = TasksCompanion::insert(name, TaskSource::other, kDesktopNow, deadline, status, TaskPriority::mid);
        task.createdAt = kDesktopNow;
        task.category = category;
        return waitFor(db.taskDao().insertTask(task));
    }

    Task task(qint64 id) { return *waitFor(db.taskDao().getById(id)); }
    QQuickItem *item(const QString &name) const { return findShownItem(window.contentItem(), name); }
    QQuickItem *row(qint64 id) const { return item(QStringLiteral("desktop-row-%1").arg(id)); }
    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }
    DesktopState &desktop() { return DesktopState::of(*container); }

    QPoint centre(QQuickItem *target) const
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    void click(QQuickItem *target, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        QVERIFY(target);
        // A user clicks what a drawn frame shows: positioners that still have to lay out (a
        // column shown again moves what follows it) would put another item under the point.
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        QTest::mouseClick(&window, button, modifiers, centre(target));
    }

    void tap(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        static QPointingDevice *touchScreen = QTest::createTouchDevice();
        const QPoint at = centre(target);
        QTest::touchEvent(&window, touchScreen).press(0, at, &window);
        QTest::touchEvent(&window, touchScreen).release(0, at, &window);
    }

    // Types the text into the focused item, one character at a time.
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    QString toastText() const { return text(QStringLiteral("toastMessage")); }

    void saveScreen(const QString &name)
    {
        QDir().mkpath(QStringLiteral(LEDRA_SCREENS_DIR));
        QVERIFY(window.grabWindow().save(QStringLiteral(LEDRA_SCREENS_DIR "/") + name));
    }

    QList<QUrl> openedUrls;
    TempHome home;
    FixedClock clock{kDesktopNow};
    ManualTimerSource timers;
    ManualTimerSource toastTimers;
    InMemoryCredentialStore credentials;
    PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("ledra.sqlite3"))), clock};
    std::unique_ptr<ProviderContainer> container;
    QQmlEngine engine;
    QQuickWindow window;

private:
    QQuickItem *m_shell = nullptr;
    QQuickItem *m_toastHost = nullptr;
    QQuickItem *m_dropArea = nullptr;
    int m_width;
    int m_height;
};

// Five open tasks due one to five days ahead, listed in that order in the later group.
inline QList<qint64> addFiveDesktopTasks(DesktopScene &scene)
{
    QList<qint64> ids;
    for (int day = 1; day <= 5; ++day)
        ids << scene.addTask(QStringLiteral("督办事项 %1").arg(day), kDesktopNow.addDays(day));
    return ids;
}
