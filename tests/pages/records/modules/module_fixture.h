#pragma once

#include "core/db/module_items_table.h"
#include "core/db/task_dao.h"
#include "support/container_home.h"
#include "support/fake_device_services.h"
#include "support/wait_for.h"

#include <QDateTime>

// A provider container over a fresh temporary database and preference file with a fixed
// clock, for the module record screens; records are added straight through the TaskDao.
class ModuleFixture : public ContainerHome
{
public:
    static inline const QDateTime kNow{QDate(2026, 3, 7), QTime(15, 42, 10)};

    ModuleFixture() : ContainerHome(kNow) { makeContainer(); }

    qint64 addRecord(WorkModule module, const QString &title, const QDateTime &date, const QString &detail = {})
    {
        ModuleItemsCompanion row = ModuleItemsCompanion::insert(module, title, date, TaskStatus::progress);
        if (!detail.isEmpty())
            row.detail = detail;
        return waitFor(db.taskDao().insertModuleItem(row));
    }

    std::optional<ModuleItem> record(qint64 id) { return waitFor(db.taskDao().getModuleItem(id)); }

    std::vector<ModuleItem> records(WorkModule module)
    {
        std::vector<ModuleItem> all;
        for (const ModuleItem &item : waitFor(db.taskDao().getAllModuleItems())) {
            if (item.module() == module)
                all.push_back(item);
        }
        return all;
    }

    // Takes the records table away (every write to it fails) or brings it back.
    void breakRecordsTable(bool broken)
    {
        const QString sql = broken ? QStringLiteral("ALTER TABLE module_items RENAME TO module_items_away")
                                   : QStringLiteral("ALTER TABLE module_items_away RENAME TO module_items");
        waitFor(db.run([sql](SqlConnection &c) { c.execute(sql); }));
    }

    FakeImagePicker camera;
    FakeFileOpenPicker files;
};
