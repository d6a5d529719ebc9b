#pragma once

#include "core/db/typed_table.h"
#include "core/models/enums.h"

#include <QDateTime>
#include <QString>

#include <optional>

class ModuleItem;
struct ModuleItemsCompanion;

// The longest title and detail text (UTF-16 code units) that TaskDao writes for a module
// record: far above what the edit form lets through, and low enough that no value reaches
// SQLite's own size limit or makes every later read of the records slow.
inline constexpr qsizetype kModuleItemTitleMaxLength = 1000;
inline constexpr qsizetype kModuleItemDetailMaxLength = 256 * 1024;

// The description of "module_items": the records of the work modules.
struct ModuleItemsTable : TableDescription<ModuleItemsTable, ModuleItem, ModuleItemsCompanion>
{
    static const TableSchema &schema();
    // Inserts need title and date; module and status are left to the NOT NULL constraint.
    static const IntegrityRules &integrityRules();
};

// A partial row of "module_items": each column absent (not written) or present.
struct ModuleItemsCompanion
{
    using Table = ModuleItemsTable;
    static constexpr const char *typeName = "ModuleItemsCompanion";

    ColumnValue<qint64> id{};
    ColumnValue<WorkModule> module{};
    ColumnValue<QString> title{};
    ColumnValue<QDateTime> date{};
    ColumnValue<TaskStatus> status{};
    ColumnValue<QString> detail{};
    ColumnValue<QDateTime> createdAt{};
    ColumnValue<QDateTime> updatedAt{};

    // An insert: module, title, date, status present, every other column absent.
    static ModuleItemsCompanion insert(WorkModule module, QString title, QDateTime date, TaskStatus status);

    // The present columns under their SQL names.
    SqlRow toColumns() const;
    QString toString() const;
    bool operator==(const ModuleItemsCompanion &) const = default;

    static auto fields(auto &c)
    {
        return std::tie(c.id, c.module, c.title, c.date, c.status, c.detail, c.createdAt, c.updatedAt);
    }
};

// One work-module record: an immutable value. detail holds the other form fields as a JSON
// object text that the table does not interpret.
class ModuleItem : public RowValue<ModuleItem>
{
public:
    using Table = ModuleItemsTable;
    using Companion = ModuleItemsCompanion;
    static constexpr const char *typeName = "ModuleItem";

    qint64 id() const { return m_id; }
    WorkModule module() const { return m_module; }
    const QString &title() const { return m_title; }
    const QDateTime &date() const { return m_date; }
    TaskStatus status() const { return m_status; }
    const QString &detail() const { return m_detail; }
    const QDateTime &createdAt() const { return m_createdAt; }
    const QDateTime &updatedAt() const { return m_updatedAt; }

private:
    friend class RowValue<ModuleItem>;
    friend struct TableDescription<ModuleItemsTable, ModuleItem, ModuleItemsCompanion>;
    ModuleItem() = default;

    static auto fields(auto &r)
    {
        return std::tie(r.m_id, r.m_module, r.m_title, r.m_date, r.m_status, r.m_detail, r.m_createdAt, r.m_updatedAt);
    }

    qint64 m_id = 0;
    WorkModule m_module = WorkModule::meeting;
    QString m_title;
    QDateTime m_date;
    TaskStatus m_status = TaskStatus::progress;
    QString m_detail;
    QDateTime m_createdAt;
    QDateTime m_updatedAt;
};
