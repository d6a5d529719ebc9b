#pragma once

// The desktop shell in a window over a provider container on a temporary database, for the
// screen tests that drive it.
#include "core/db/task_dao.h"
#include "pages/shell/desktop/desktop_state.h"
#include "pages/shell/boot/page_incubation.h"
#include "support/screen_scene.h"

#include <QPointingDevice>

#include <memory>

// Wednesday morning.
inline const QDateTime kDesktopNow(QDate(2024, 5, 15), QTime(10, 0));

// What the desktop scene hands to the desktop's programs is recorded, never opened. A base
// of its own, made before the scene and gone after it.
struct DesktopOpened
{
    QList<QUrl> openedUrls;
};

// The database, the container and one window with the home shell in it.
class DesktopScene : public DesktopOpened, public ScreenScene
{
public:
    explicit DesktopScene(int width = 1280, int height = 800, bool dark = false)
        : ScreenScene(width, height, dark, kDesktopNow)
    {
        makeContainer([this](ProviderServices &services) {
            services.openUrl = [this](const QUrl &url) {
                openedUrls.append(url);
                return true;
            };
        });
        // As the program does: what the scene makes asynchronously (a section's screen) is
        // made a slice at a time between turns of the event loop, so tests wait for it as
        // users do.
        incubateInSlices(&engine, &window);
    }

    bool load()
    {
        if (!ScreenScene::load(QStringLiteral("pages/shell/home/HomeShell.qml")))
            return false;
        // The window's drop area and paste shortcut, as the application puts them over its screens.
        QQmlComponent dropComponent(
            &engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/shell/file_input/WindowFileDropArea.qml")));
        auto *dropArea = qobject_cast<QQuickItem *>(dropComponent.create());
        if (!dropArea) {
            qWarning("%s", qPrintable(dropComponent.errorString()));
            return false;
        }
        dropArea->setParentItem(window.contentItem());
        dropArea->setSize(QSizeF(width(), height()));
        dropArea->setZ(999);
        return true;
    }

    qint64 addTask(const QString &name, const QDateTime &deadline, TaskStatus status = TaskStatus::progress,
                   const QString &category = QStringLiteral("任务"))
    {
        TasksCompanion task =
            TasksCompanion::insert(name, TaskSource::other, kDesktopNow, deadline, status, TaskPriority::mid);
        task.createdAt = kDesktopNow;
        task.category = category;
        return waitFor(db.taskDao().insertTask(task));
    }

    Task task(qint64 id) { return *waitFor(db.taskDao().getById(id)); }
    QQuickItem *row(qint64 id) const { return item(QStringLiteral("desktop-row-%1").arg(id)); }
    DesktopState &desktop() { return DesktopState::of(*container); }

    QPoint centre(QQuickItem *target) const { return centreOf(target); }

    // A user clicks what a drawn frame shows: positioners that still have to lay out (a
    // column shown again moves what follows it) would put another item under the point.
    void click(QQuickItem *target, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton)
    {
        QVERIFY(target);
        QVERIFY(ScreenScene::click(target, modifiers, button));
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

    void saveScreen(const QString &name) { QVERIFY(shot(name)); }

protected:
    // The shell is clicked where it is.
    void bringIntoView(QQuickItem *) override {}
};

// Five open tasks due one to five days ahead, listed in that order in the later group.
inline QList<qint64> addFiveDesktopTasks(DesktopScene &scene)
{
    QList<qint64> ids;
    for (int day = 1; day <= 5; ++day)
        ids << scene.addTask(QStringLiteral("督办事项 %1").arg(day), kDesktopNow.addDays(day));
    return ids;
}
