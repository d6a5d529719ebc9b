#pragma once

#include "core/db/task_dao.h"
#include "pages/tasks/share/share_screens.h"
#include "support/fake_device_services.h"
#include "support/screen_scene.h"

// The fake clipboard, share sheet and save dialog behind TaskShareScreens. A base of its own,
// made before the scene and gone after it.
struct TaskShareFakes
{
    FakeClipboard clipboard;
    FakeShareSheet shareSheet;
    FakeFileSaveDialog saveDialog;
    TaskShareServices services{clipboard, shareSheet, saveDialog};
};

// One window with a page of the module over a provider container on a temporary home and a
// fixed clock, the fake clipboard, share sheet and save dialog behind TaskShareScreens, and
// a toast host above the page.
class RecycleShareScene : public TaskShareFakes, public ScreenScene
{
public:
    static inline const QDateTime kNow{QDate(2026, 3, 4), QTime(10, 30)};

    RecycleShareScene(int width, int height, bool dark = false) : ScreenScene(width, height, dark, kNow)
    {
        makeContainer();
        TaskShareScreens::of(&engine)->useServices(&services);
        // As the program's window: what a page makes asynchronously is made between frames.
        engine.setIncubationController(window.incubationController());
    }

    qint64 addTask(const QString &name, const QString &category = QStringLiteral("任务"), int dueInDays = 2)
    {
        TasksCompanion task = TasksCompanion::insert(name, TaskSource::other, kNow.addDays(-3), kNow.addDays(dueInDays),
                                                     TaskStatus::progress, TaskPriority::mid);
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
        return ScreenScene::load(QStringLiteral("pages/") + page, properties);
    }

protected:
    // The pages of these tests are clicked where they are.
    void bringIntoView(QQuickItem *) override {}
};
