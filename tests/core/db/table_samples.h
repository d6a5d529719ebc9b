/*
 * Lets a typed test build a valid row for whichever table type it runs on. A test asks the
 * specialisation for its table for a companion and for the list of field names, and the type lists
 * at the end choose the tables. The primary template is only declared, so a table put in a list
 * without its own specialisation fails to compile as soon as a test uses its sample.
 */
#pragma once

#include "core/db/app_settings_table.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/deleted_records_table.h"
#include "core/db/folders_table.h"
#include "core/db/module_items_table.h"
#include "core/db/task_logs_table.h"
#include "core/db/tasks_table.h"

#include <gtest/gtest.h>

// For each table: an insert with only the required fields (n keeps text keys apart) and
// the fields an insert must carry.
template<class Table>
struct Sample;

// A fixed time with no milliseconds, so samples come out the same on every run.
inline QDateTime sampleTime()
{
    return QDateTime(QDate(2024, 3, 5), QTime(9, 30));
}

template<>
struct Sample<TasksTable>
{
    static TasksCompanion minimal(int n)
    {
        return TasksCompanion::insert(QStringLiteral("task %1").arg(n), TaskSource::oral, sampleTime(),
                                      sampleTime().addDays(3), TaskStatus::progress, TaskPriority::high);
    }
    // The enum arguments (source, status, priority) are passed to insert as well but are not in
    // this list.
    static QStringList required() { return {"name", "assignDate", "deadline"}; }
};

template<>
struct Sample<TaskLogsTable>
{
    static TaskLogsCompanion minimal(int n)
    {
        // The task id stays 7 for every n, so two samples differ only in their content.
        return TaskLogsCompanion::insert(7, LogType::feedback, QStringLiteral("log %1").arg(n));
    }
    static QStringList required() { return {"taskId", "content"}; }
};

template<>
struct Sample<AppSettingsTable>
{
    static AppSettingsCompanion minimal(int n)
    {
        return AppSettingsCompanion::insert(QStringLiteral("key_%1").arg(n), QStringLiteral("{}"));
    }
    static QStringList required() { return {"key", "value"}; }
};

template<>
struct Sample<AttachmentsTable>
{
    static AttachmentsCompanion minimal(int n)
    {
        return AttachmentsCompanion::insert(QStringLiteral("file%1.pdf").arg(n), QString());
    }
    static QStringList required() { return {"name", "path"}; }
};

template<>
struct Sample<ModuleItemsTable>
{
    static ModuleItemsCompanion minimal(int n)
    {
        return ModuleItemsCompanion::insert(WorkModule::meeting, QStringLiteral("record %1").arg(n), sampleTime(),
                                            TaskStatus::progress);
    }
    static QStringList required() { return {"title", "date"}; }
};

template<>
struct Sample<DeletedRecordsTable>
{
    // The kind is fixed and n becomes the remote id, so different n give different (kind, id)
    // pairs.
    static DeletedRecordsCompanion minimal(int n) { return DeletedRecordsCompanion::insert(QStringLiteral("task"), n); }
    static QStringList required() { return {"kind", "remoteId"}; }
};

template<>
struct Sample<FoldersTable>
{
    static FoldersCompanion minimal(int n)
    {
        // Only the id varies with n. Both times are plain integers here, not QDateTime values as
        // in the task sample, and they are equal, as for a folder not changed since it was made.
        return FoldersCompanion::insert(QStringLiteral("fl-%1").arg(n), QStringLiteral("folder"), 1709602200123,
                                        1709602200123);
    }
    static QStringList required() { return {"id", "name", "createdAt", "updatedAt"}; }
};

template<>
struct Sample<CabinetTagsTable>
{
    static CabinetTagsCompanion minimal(int n) { return CabinetTagsCompanion::insert(QStringLiteral("tag %1").arg(n)); }
    static QStringList required() { return {"name"}; }
};

using AllTables = ::testing::Types<TasksTable, TaskLogsTable, AttachmentsTable, CabinetTagsTable, ModuleItemsTable,
                                   DeletedRecordsTable, AppSettingsTable, FoldersTable>;
using IntegerKeyTables =
    ::testing::Types<TasksTable, TaskLogsTable, AttachmentsTable, ModuleItemsTable, DeletedRecordsTable>;
