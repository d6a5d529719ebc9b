#pragma once

#include "core/db/task_dao.h"
#include "core/network/llm_config_notifier.h"
#include "pages/reports/report_services.h"
#include "support/container_home.h"
#include "support/fake_device_services.h"
#include "support/wait_for.h"

#include <memory>

// Wednesday 4 March 2026, 10:00: the default week is Monday 2 to Friday 6 March.
inline const QDateTime kReportNow(QDate(2026, 3, 4), QTime(10, 0));

// A provider container over a fresh database and preference file at a fixed "now", whose
// sync engine notes the pushed documents, with the report services over a fake save dialog
// and clipboard. The chat call is the real one, for the stand-in on loopback.
class ReportFixture : public ContainerHome
{
public:
    ReportFixture() : ContainerHome(kReportNow)
    {
        makeContainer([this](ProviderServices &services) {
            services.timers = nullptr;
            recordPushes(services);
        });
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
        return waitFor(
            db.taskDao().insertModuleItem(ModuleItemsCompanion::insert(module, title, date, TaskStatus::progress)));
    }

    // Waits until the container's tasks and records have arrived.
    bool settle()
    {
        container->tasks().tasksProvider();
        container->reports().allModuleItemsProvider();
        return spinUntil([this] {
            return !container->tasks().tasksProvider().isLoading()
                   && !container->reports().allModuleItemsProvider().isLoading();
        });
    }

    void configureLlm(const QString &base, const QString &model = QStringLiteral("test-model"))
    {
        container->chatCompletion().llmConfigProvider()->save(LlmConfig(base, QString(), model));
    }

    FakeFileSaveDialog saveDialog;
    FakeClipboard clipboard;
    std::unique_ptr<ReportServices> reportServices = std::make_unique<ReportServices>(saveDialog, clipboard);
};
