#pragma once

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/platform/clock.h"
#include "core/platform/preference_store.h"
#include "core/rules/work_categories.h"
#include "providers/provider_container.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QStringList>

#include <memory>

// A sync engine that only notes the documents it was asked to push.
class RecordsSyncLink final : public SyncEngineLink
{
public:
    explicit RecordsSyncLink(QStringList &keys) : m_keys(keys) {}
    void requestKvPush(const QString &key) override { m_keys.append(key); }

private:
    QStringList &m_keys;
};

// Friday 6 March 2026, 10:00.
inline const QDateTime kRecordsNow(QDate(2026, 3, 6), QTime(10, 0));

// A provider container over a fresh database and preference file at a fixed "now", whose
// sync engine notes the pushed documents.
class RecordsFixture
{
public:
    RecordsFixture()
    {
        ProviderServices services;
        services.clock = &clock;
        services.credentials = &credentials;
        services.service = ServiceConfig{};
        services.downloadSite = QString();
        services.syncEngine = [this](ProviderContainer &) -> std::unique_ptr<SyncEngineLink> {
            return std::make_unique<RecordsSyncLink>(pushedKeys);
        };
        container = std::make_unique<ProviderContainer>(&db, &prefs, services);
    }

    qint64 addTask(const QString &name, const QString &category, const QDateTime &deadline,
                   TaskStatus status = TaskStatus::progress)
    {
        TasksCompanion task =
            TasksCompanion::insert(name, TaskSource::other, kRecordsNow.addDays(-3), deadline, status, TaskPriority::mid);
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

    // The documents pushed, in order.
    QStringList pushedKeys;
    TempHome home;
    FixedClock clock{kRecordsNow};
    InMemoryCredentialStore credentials;
    PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("ledra.sqlite3"))), clock};
    std::unique_ptr<ProviderContainer> container;
};
