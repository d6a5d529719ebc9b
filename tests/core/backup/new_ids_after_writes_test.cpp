// The id of a new record after rows came into its table by every other way: records pulled with
// their ids, an import that merges or overwrites, ids moved apart at a sign-in, a raw statement,
// a transaction rolled back. The id maker keeps the highest id of each table without a query
// per insert; each new id must still carry this database's tag and lie above every id the
// table holds. The other device's clock runs days ahead, so its ids lead this clock's slot:
// a highest id gone stale would give an id below them, or one of them.
#include "backup_fixture.h"

#include "core/db/module_items_table.h"
#include "core/db/shared_records.h"
#include "core/db/tasks_table.h"
#include "core/sync/keep_apart.h"
#include "core/sync/sync_engine_keys.h"
#include "core/sync/sync_record_apply.h"

#include <functional>

namespace {

constexpr qint64 kOwnTag = 7;
constexpr qint64 kOtherTag = 9;

// A device with its records and another device whose clock runs three days ahead.
struct IdsScene
{
    IdsScene()
    {
        device.setSetting(QString::fromLatin1(SharedRecords::kTagSettingKey), QString::number(kOwnTag));
        other.setSetting(QString::fromLatin1(SharedRecords::kTagSettingKey), QString::number(kOtherTag));
    }

    // A task, a meeting record and an attachment made on the device through its data access
    // object; their ids, in that order.
    static std::vector<qint64> makeOneOfEach(BackupDevice &on, const QString &name)
    {
        TaskDao &records = on.db.taskDao();
        const QDateTime at = on.db.clock().now();
        const qint64 task = waitFor(records.insertTask(TasksCompanion::insert(
            name, TaskSource::oral, at, at.addDays(1), TaskStatus::progress, TaskPriority::mid)));
        const qint64 meeting = waitFor(records.insertModuleItem(
            ModuleItemsCompanion::insert(WorkModule::meeting, name, at, TaskStatus::progress)));
        const qint64 file =
            waitFor(records.insertAttachment(AttachmentsCompanion::insert(name + QStringLiteral(".pdf"), QString())));
        return {task, meeting, file};
    }

    // Every id each record table holds.
    std::vector<std::vector<qint64>> storedIds()
    {
        return waitFor(device.db.run([](SqlConnection &c) {
            std::vector<std::vector<qint64>> ids;
            for (const char *table : {"tasks", "module_items", "attachments"}) {
                ids.emplace_back();
                for (const SqlRow &row : c.select(QStringLiteral("SELECT id FROM %1").arg(QLatin1String(table))))
                    ids.back().push_back(row.integer(QStringLiteral("id")));
            }
            return ids;
        }));
    }

    qint64 tag()
    {
        return waitFor(device.db.run([](SqlConnection &c) { return SharedRecords::tagIn(c); }));
    }

    // The records of the other device, whose clock runs ahead, as an archive.
    QString otherArchive()
    {
        makeOneOfEach(other, QStringLiteral("别处的"));
        return waitFor(other.service.exportAll()).archivePath;
    }

    // A task record of the service's tasks document.
    static QString pulledTask(qint64 id, const QString &name)
    {
        return QStringLiteral(R"({"id":%1,"name":"%2","deadline":"2024-12-31T23:59:59.000",)"
                              R"("createdAt":"2024-05-01T08:00:00.000","updatedAt":"2024-05-01T08:00:00.000"})")
            .arg(id)
            .arg(name);
    }

    const QDateTime start = backupTestNow();
    TempHome home;
    FixedClock clock{start};
    FixedClock aheadClock{start.addDays(3)};
    BackupDevice device{home, QStringLiteral("device"), clock};
    BackupDevice other{home, QStringLiteral("other"), aheadClock};
    // The slot of an id of the other device's clock, ahead of this one's.
    const qint64 aheadSlot = start.addDays(2).toMSecsSinceEpoch();
};

TEST(NewIdsAfterWritesTest, aNewIdCarriesTheTagAndLiesAboveEveryIdHeldWhateverWroteTheTableBefore)
{
    struct Case
    {
        const char *what;
        std::function<void(IdsScene &)> write;
    };
    const auto pull = [](IdsScene &t, qint64 id) {
        const QString document =
            QLatin1Char('[') + IdsScene::pulledTask(id, QStringLiteral("拉取的")) + QLatin1Char(']');
        ASSERT_EQ(waitFor(applyTaskRecords(t.device.db, document, t.start, {})).written, 1);
    };
    const Case cases[] = {
        {"another device's task pulled with its id",
         [&](IdsScene &t) { pull(t, t.aheadSlot * SharedRecords::kTagSpace + kOtherTag); }},
        {"a task pulled with this tag that this database never made (it draws another tag)",
         [&](IdsScene &t) {
             pull(t, t.aheadSlot * SharedRecords::kTagSpace + kOwnTag);
             EXPECT_NE(t.tag(), kOwnTag);
         }},
        {"an import that merges another device's archive",
         [](IdsScene &t) {
             const ImportResult result = waitFor(t.device.service.apply(t.otherArchive(), ImportStrategy::merge));
             EXPECT_EQ(result.tables.at(QStringLiteral("tasks")).added, 1);
         }},
        {"an import that overwrites with another device's archive",
         [](IdsScene &t) {
             const ImportResult result = waitFor(t.device.service.apply(t.otherArchive(), ImportStrategy::overwrite));
             EXPECT_EQ(result.tables.at(QStringLiteral("tasks")).added, 1);
         }},
        {"a record written with its id and an id moved by raw statements",
         [](IdsScene &t) {
             const qint64 base = t.aheadSlot * SharedRecords::kTagSpace + kOtherTag;
             waitFor(t.device.db.run([base](SqlConnection &c) {
                 c.execute(
                     QStringLiteral("UPDATE module_items SET id = ? WHERE id = (SELECT max(id) FROM module_items)"),
                     {base + 5 * SharedRecords::kTagSpace});
                 c.execute(QStringLiteral("INSERT INTO attachments (id, name, path, created_at, updated_at) "
                                          "VALUES (?, 'raw.pdf', '', 0, 0)"),
                           {base + 6 * SharedRecords::kTagSpace});
             }));
         }},
        {"records moved apart from the account's records at a first pull",
         [](IdsScene &t) {
             // A task of an id from before the tags, which the account holds for another task.
             TasksCompanion old = TasksCompanion::insert(QStringLiteral("旧编号"), TaskSource::oral, t.start, t.start,
                                                         TaskStatus::progress, TaskPriority::mid);
             old.id = 3;
             waitFor(t.device.db.taskDao().insertTask(old));
             const std::string document =
                 (QLatin1Char('[') + IdsScene::pulledTask(3, QStringLiteral("账户的")) + QLatin1Char(']'))
                     .toStdString();
             const int moved = waitFor(t.device.db.run([&document](SqlConnection &c) {
                 return KeepApart::moveApartIn(c, QStringLiteral("clerk"), kTasksDocumentKey,
                                               OrderedJson::parse(document));
             }));
             EXPECT_EQ(moved, 1);
         }},
        {"a transaction rolled back after it drew ids and wrote a later one",
         [](IdsScene &t) {
             const qint64 later = t.aheadSlot * SharedRecords::kTagSpace + kOwnTag;
             EXPECT_THROW(waitFor(t.device.db.run([later](SqlConnection &c) {
                              c.transaction([&] {
                                  insertRow(c, TasksCompanion::insert(QStringLiteral("撤回"), TaskSource::oral,
                                                                      fromUnixSeconds(0), fromUnixSeconds(0),
                                                                      TaskStatus::progress, TaskPriority::mid));
                                  TasksCompanion copy = TasksCompanion::insert(
                                      QStringLiteral("撤回的副本"), TaskSource::oral, fromUnixSeconds(0),
                                      fromUnixSeconds(0), TaskStatus::progress, TaskPriority::mid);
                                  copy.id = later;
                                  insertRow(c, copy);
                                  throw std::runtime_error("rolled back");
                              });
                          })),
                          std::runtime_error);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        IdsScene t;
        // Ids made before: the maker holds its highest ids from here on.
        IdsScene::makeOneOfEach(t.device, QStringLiteral("之前"));
        c.write(t);
        const qint64 tagNow = t.tag();
        for (int round = 0; round < 2; ++round) {
            const std::vector<std::vector<qint64>> before = t.storedIds();
            const std::vector<qint64> made = IdsScene::makeOneOfEach(t.device, QStringLiteral("之后"));
            for (size_t table = 0; table < made.size(); ++table) {
                SCOPED_TRACE(table == 0 ? "task" : table == 1 ? "meeting record" : "attachment");
                EXPECT_EQ(made[table] % SharedRecords::kTagSpace, tagNow);
                EXPECT_LT(made[table], SharedRecords::kIdLimit);
                for (const qint64 held : before[table])
                    EXPECT_GT(made[table], held) << "an id at or below one the table holds";
            }
        }
    }
}

}  // namespace
