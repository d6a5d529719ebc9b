#pragma once

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/network/llm_config_notifier.h"
#include "core/platform/clock.h"
#include "core/platform/preference_store.h"
#include "pages/reports/report_services.h"
#include "providers/provider_container.h"
#include "support/fake_device_services.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QStringList>

#include <memory>

// A sync engine that only notes the documents it was asked to push.
class RecordingSyncLink final : public SyncEngineLink
{
public:
    explicit RecordingSyncLink(QStringList &keys) : m_keys(keys) {}
    void requestKvPush(const QString &key) override { m_keys.append(key); }

private:
    QStringList &m_keys;
};

// Wednesday 4 March 2026, 10:00: the default week is Monday 2 to Friday 6 March.
inline const QDateTime kReportNow(QDate(2026, 3, 4), QTime(10, 0));

// A provider container over a fresh database and preference file at a fixed "now", with
// the report services over a fake save dialog and clipboard. The chat call is the real one,
// for the stand-in on loopback.
class ReportFixture
{
public:
    ReportFixture()
    {
        ProviderServices services;
        services.clock = &clock;
        services.credentials = &credentials;
        services.service = ServiceConfig{};
        services.downloadSite = QString();
        services.syncEngine = [this](ProviderContainer &) -> std::unique_ptr<SyncEngineLink> {
            return std::make_unique<RecordingSyncLink>(pushedKeys);
        };
        container = std::make_unique<ProviderContainer>(&db, &prefs, services);
        reportServices = std::make_unique<ReportServices>(saveDialog, clipboard);
    }

    qint64 addTask(const QString &name, const QString &category, const QDateTime &assigned)
    {
        TasksCompanion task = TasksCompanion::insert(name, TaskSource::other, assigned, assigned.addDays(3),
                                                     TaskStatus::progress, TaskPriority::mid);
        task.category = category;
        task.createdAt = assigned;
        return waitFor(db.taskDao().insertTask(task));
    }

    qint64 addRecord(WorkModule module, const QString &title, const QDateTime &date)
    {
        return waitFor(db.taskDao().insertModuleItem(ModuleItemsCompanion::insert(module, title, date, TaskStatus::progress)));
    }

    // Waits until the container's tasks and records have arrived.
    bool settle()
    {
        container->tasks().tasksProvider();
        container->reports().allModuleItemsProvider();
        return spinUntil([this] {
            return !container->tasks().tasksProvider().isLoading() && !container->reports().allModuleItemsProvider().isLoading();
        });
    }

    void configureLlm(const QString &base, const QString &model = QStringLiteral("test-model"))
    {
        container->settings().llmConfigProvider()->save(LlmConfig(base, QString(), model));
    }

    // The documents pushed, in order.
    QStringList pushedKeys;
    TempHome home;
    FixedClock clock{kReportNow};
    InMemoryCredentialStore credentials;
    PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("ledra.sqlite3"))), clock};
    FakeFileSaveDialog saveDialog;
    FakeClipboard clipboard;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<ReportServices> reportServices;
};
