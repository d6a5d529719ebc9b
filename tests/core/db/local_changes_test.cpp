// The local change stamps: every write of this device to shared data gives the data set a
// new stamp in the writing transaction; copies from elsewhere and rolled-back work do not.
#include "core/db/local_changes.h"
#include "core/db/settings_row.h"
#include "core/db/sql_error.h"
#include "task_dao_records_fixture.h"

#include <functional>

namespace {

// Measures a write by comparing the stamps read before it with those read after it, so a test only
// has to name the data sets it expects to change.
class LocalChangesTest : public TaskDaoRecordsFixture
{
protected:
    QHash<QString, QString> stamps()
    {
        return waitFor(db.run([](SqlConnection &c) { return LocalChanges::stamps(c); }));
    }

    // The data sets whose stamp the write changed.
    QStringList restamped(const std::function<void()> &write)
    {
        const QHash<QString, QString> before = stamps();
        write();
        const QHash<QString, QString> after = stamps();
        QStringList changed;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            // A data set stamped for the first time is missing from before, where value gives an
            // empty string, and so counts as changed. The loop goes through after, so a stamp that
            // vanished would not be listed.
            if (before.value(it.key()) != it.value())
                changed << it.key();
        }
        // QHash has no fixed order. Sorting makes the result comparable, and expected lists with
        // several entries must be written in sorted order too.
        changed.sort();
        return changed;
    }
};

TEST_F(LocalChangesTest, eachWriteOfThisDeviceRestampsItsOwnDataSet)
{
    // Both rows are added before the first stamps are read, so their own inserts do not count
    // towards a case.
    const qint64 task = addTask(now());
    const qint64 meeting = addModuleItem(WorkModule::meeting, now());
    // The settings key under which the department list is stored; its data set is named after this
    // row alone, not after the whole settings table.
    const QString departmentsRow = QStringLiteral("sync_kv_departments");
    struct Case
    {
        const char *what;
        std::function<void()> write;
        QStringList expected;
    };
    const std::vector<Case> cases{
        {"a renamed task", [&] { waitFor(dao.saveName(task, QStringLiteral("新名"))); }, {LocalChanges::tasks()}},
        {"a task removed for good", [&] { waitFor(dao.deleteTask(addTask(now()))); }, {LocalChanges::tasks()}},
        {"a module record moved to another module",
         [&] {
             // The record leaves one module's data set and enters another's, so both contents
             // change and both need a new stamp.
             waitFor(db.run([meeting](SqlConnection &c) {
                 c.execute(QStringLiteral("UPDATE module_items SET module = 'seal' WHERE id = ?"), {meeting});
             }));
         },
         {LocalChanges::moduleItems(QStringLiteral("meeting")), LocalChanges::moduleItems(QStringLiteral("seal"))}},
        {"records of two modules moved into a third in one transaction",
         [&] {
             const qint64 document = addModuleItem(WorkModule::document, now());
             const qint64 trip = addModuleItem(WorkModule::trip, now());
             waitFor(db.run([document, trip](SqlConnection &c) {
                 // Two updates in one transaction touch three data sets. The stamp for supply is
                 // due once, while document and trip must not be skipped because supply was
                 // already stamped.
                 c.transaction([&] {
                     for (const qint64 id : {document, trip})
                         c.execute(QStringLiteral("UPDATE module_items SET module = 'supply' WHERE id = ?"), {id});
                 });
             }));
         },
         {LocalChanges::moduleItems(QStringLiteral("document")), LocalChanges::moduleItems(QStringLiteral("supply")),
          LocalChanges::moduleItems(QStringLiteral("trip"))}},
        {"a saved department list",
         [&] { waitFor(dao.saveDepartments({QStringLiteral("综合科")})); },
         {LocalChanges::settingsRow(departmentsRow)}},
        {"a file attached",
         [&] {
             // This attachment also gives the next case a row to delete.
             addAttachment(AttachmentsCompanion::insert(QStringLiteral("通知.pdf"), QStringLiteral("/a/通知.pdf")));
         },
         {LocalChanges::attachments()}},
        {"every file removed at once",
         [&] { waitFor(db.run([](SqlConnection &c) { c.execute(QStringLiteral("DELETE FROM attachments")); })); },
         {LocalChanges::attachments()}},
        {"an update that matched no task",
         [&] {
             waitFor(db.run(
                 [](SqlConnection &c) { c.execute(QStringLiteral("UPDATE tasks SET name = '无' WHERE id = -1")); }));
         },
         {}},
        {"a settings row of the device alone",
         [&] {
             // Written to the same table as the department list, but the key theme belongs to no
             // shared data set, so the row's key decides and not the table.
             waitFor(db.run(
                 [](SqlConnection &c) { writeSettingValue(c, QStringLiteral("theme"), QStringLiteral("dark")); }));
         },
         {}},
    };
    // The cases share one database and run in order, each measured from the stamps left by the one
    // before.
    for (const Case &c : cases)
        EXPECT_EQ(restamped(c.write), c.expected) << c.what;
}

TEST_F(LocalChangesTest, writesCopiedFromElsewhereAndRolledBackWorkLeaveTheStampsAlone)
{
    const qint64 task = addTask(now());
    EXPECT_TRUE(
        restamped([&] {
            waitFor(db.run([task](SqlConnection &c) {
                // The scope marks the writes of this connection as copied from elsewhere for as
                // long as the object lives, here until the job ends. Without it the update would
                // restamp the tasks and the insert the department list.
                const SqlConnection::RemoteWriteScope remote(c);
                c.execute(QStringLiteral("UPDATE tasks SET name = '云端' WHERE id = ?"), {task});
                c.execute(QStringLiteral("INSERT INTO app_settings (key, value) VALUES ('sync_kv_departments', '[]')"));
            }));
        }).isEmpty());
    EXPECT_TRUE(restamped([&] {
                    waitFor(db.run([task](SqlConnection &c) {
                        // The exception passes out of the transaction, which undoes the update and
                        // its stamp, and is caught within the job, so the job itself ends
                        // normally.
                        try {
                            c.transaction([&] {
                                c.execute(QStringLiteral("UPDATE tasks SET name = '撤销' WHERE id = ?"), {task});
                                throw std::runtime_error("undone");
                            });
                        } catch (const std::runtime_error &) {
                        }
                    }));
                }).isEmpty());
    // After the scope the connection's writes are its own again.
    EXPECT_EQ(restamped([&] { waitFor(dao.saveName(task, QStringLiteral("本机"))); }),
              QStringList{LocalChanges::tasks()});
}

// A transaction stamps a data set once, at its first write to it; whatever is undone inside
// the transaction (a savepoint, a failed statement) must not leave the rest of it unstamped.
TEST_F(LocalChangesTest, everyCommittedTransactionLeavesANewStampWhateverWasUndoneInsideIt)
{
    const qint64 task = addTask(now());
    // Matches the one existing task, so a call is a real write and not an update of zero rows,
    // which would leave the stamp alone.
    const auto rename = [task](SqlConnection &c, const QString &name) {
        c.execute(QStringLiteral("UPDATE tasks SET name = ? WHERE id = ?"), {name, task});
    };
    struct Case
    {
        const char *what;
        // Receives the connection so that a case decides for itself where transactions begin and
        // end.
        std::function<void(SqlConnection &)> job;
    };
    // Run one after another on one connection: each must restamp after the one before it.
    const std::vector<Case> cases{
        {"a write outside a transaction", [&](SqlConnection &c) { rename(c, QStringLiteral("一")); }},
        {"the next write outside a transaction", [&](SqlConnection &c) { rename(c, QStringLiteral("二")); }},
        {"many rows in one transaction",
         [&](SqlConnection &c) {
             c.transaction([&] {
                 // Copies the task fifty times, so one transaction holds many writes to a data set
                 // that needs a single new stamp.
                 for (int n = 0; n < 50; ++n)
                     c.execute(
                         QStringLiteral("INSERT INTO tasks (name, source, assign_date, deadline, status, priority) "
                                        "SELECT name, source, assign_date, deadline, status, priority FROM tasks "
                                        "WHERE id = ?"),
                         {task});
             });
         }},
        {"a savepoint rolled back after its write, then a write",
         [&](SqlConnection &c) {
             c.transaction([&] {
                 try {
                     // The inner transaction is a savepoint, and its rollback undoes the stamp
                     // written with the first rename. If the connection still took tasks as
                     // stamped, the second rename would commit under the old stamp.
                     c.transaction([&] {
                         rename(c, QStringLiteral("撤销"));
                         throw std::runtime_error("undone");
                     });
                 } catch (const std::runtime_error &) {
                 }
                 rename(c, QStringLiteral("三"));
             });
         }},
        {"a statement that failed after writing a row, then a write",
         [&](SqlConnection &c) {
             c.transaction([&] {
                 // With task id 1 the statement first writes row 100001 and then fails on the
                 // existing id 1. SQLite undoes that statement alone and keeps the transaction
                 // open, so the row and any stamp made with it are gone while the rename below
                 // still commits.
                 try {
                     // The copy goes in first, then the task's own id conflicts.
                     c.execute(
                         QStringLiteral("INSERT INTO tasks (id, name, source, assign_date, deadline, status, priority) "
                                        "SELECT id + 100000, name, source, assign_date, deadline, status, priority "
                                        "FROM tasks WHERE id = ?1 UNION ALL "
                                        "SELECT id, name, source, assign_date, deadline, status, priority "
                                        "FROM tasks WHERE id = ?1"),
                         {task});
                 } catch (const SqlError &) {
                 }
                 rename(c, QStringLiteral("四"));
             });
         }},
        {"a transaction rolled back, then another one",
         [&](SqlConnection &c) {
             // The first rename is undone together with its stamp. What the connection remembers
             // about stamped data sets must end with that transaction, or the next one would
             // commit without a new stamp.
             try {
                 c.transaction([&] {
                     rename(c, QStringLiteral("撤销"));
                     throw std::runtime_error("undone");
                 });
             } catch (const std::runtime_error &) {
             }
             c.transaction([&] { rename(c, QStringLiteral("五")); });
         }},
        {"a copied write, then one of this device in the same transaction",
         [&](SqlConnection &c) {
             c.transaction([&] {
                 {
                     // The inner block ends the scope before the second rename. The copied write
                     // must not make tasks count as already stamped, since the local write after
                     // it in the same transaction still needs a new stamp.
                     const SqlConnection::RemoteWriteScope remote(c);
                     rename(c, QStringLiteral("云端"));
                 }
                 rename(c, QStringLiteral("六"));
             });
         }},
    };
    for (const Case &c : cases) {
        // The lambdas capture the case by reference, which holds because waitFor returns after the
        // job has finished. The list must be exactly tasks, so a stamp on any other data set fails
        // the case as well.
        EXPECT_EQ(restamped([&] { waitFor(db.run([&c](SqlConnection &connection) { c.job(connection); })); }),
                  QStringList{LocalChanges::tasks()})
            << c.what;
    }
}

}  // namespace
