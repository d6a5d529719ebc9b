#pragma once

#include "core/db/task_dao.h"
#include "core/rules/work_categories.h"
#include "support/container_home.h"
#include "support/wait_for.h"

// Friday 6 March 2026, 10:00.
inline const QDateTime kRecordsNow(QDate(2026, 3, 6), QTime(10, 0));

// A provider container over a fresh database and preference file at a fixed "now", whose
// sync engine notes the pushed documents.
class RecordsFixture : public ContainerHome
{
public:
    RecordsFixture() : ContainerHome(kRecordsNow)
    {
        makeContainer([this](ProviderServices &services) {
            services.timers = nullptr;
            recordPushes(services);
        });
    }

    qint64 addTask(const QString &name, const QString &category, const QDateTime &deadline,
                   TaskStatus status = TaskStatus::progress)
    {
        TasksCompanion task = TasksCompanion::insert(name, TaskSource::other, kRecordsNow.addDays(-3), deadline, status,
                                                     TaskPriority::mid);
        task.category = category;
        task.createdAt = kRecordsNow.addDays(-3);
        return waitFor(db.taskDao().insertTask(task));
    }

    void saveCategories(const QStringList &names) { waitFor(db.taskDao().saveCustomCategories(names)); }

    QStringList storedCategories()
    {
        return waitFor(db.run([](SqlConnection &c) {
            const auto row = selectRow<AppSettingsTable>(c, QStringLiteral("WHERE key = ?"),
                                                         {QString::fromUtf8(kWorkCategoriesSettingKey)});
            return categoriesOfRow(row ? std::optional<QString>(row->value()) : std::nullopt);
        }));
    }

    // Waits until the container's tasks and categories have arrived and match what the
    // database holds now.
    bool settle()
    {
        const std::vector<Task> tasks = waitFor(db.taskDao().getActiveTasks());
        const QStringList categories = storedCategories();
        container->tasks().tasksProvider();
        container->tasks().allCategoriesProvider();
        return spinUntil([&] {
            return container->tasks().tasksProvider().hasValue()
                   && container->tasks().tasksProvider().latest()->size() == tasks.size()
                   && container->tasks().allCategoriesProvider().valueOr({}) == categories;
        });
    }
};
