// The local change stamps: every write of this device to shared data gives the data set a
// new stamp in the writing transaction; copies from elsewhere and rolled-back work do not.
#include "core/db/local_changes.h"
#include "core/db/settings_row.h"
#include "task_dao_records_fixture.h"

#include <functional>

namespace {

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
            if (before.value(it.key()) != it.value())
                changed << it.key();
        }
        changed.sort();
        return changed;
    }
};

TEST_F(LocalChangesTest, eachWriteOfThisDeviceRestampsItsOwnDataSet)
{
    const qint64 task = addTask(now());
    const qint64 meeting = addModuleItem(WorkModule::meeting, now());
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
             waitFor(db.run([meeting](SqlConnection &c) {
                 c.execute(QStringLiteral("UPDATE module_items SET module = 'seal' WHERE id = ?"), {meeting});
             }));
         },
         {LocalChanges::moduleItems(QStringLiteral("meeting")), LocalChanges::moduleItems(QStringLiteral("seal"))}},
        {"a saved department list", [&] { waitFor(dao.saveDepartments({QStringLiteral("综合科")})); },
         {LocalChanges::settingsRow(departmentsRow)}},
        {"a settings row of the device alone", [&] {
             waitFor(db.run([](SqlConnection &c) { writeSettingValue(c, QStringLiteral("theme"), QStringLiteral("dark")); }));
         }, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(restamped(c.write), c.expected) << c.what;
}

TEST_F(LocalChangesTest, writesCopiedFromElsewhereAndRolledBackWorkLeaveTheStampsAlone)
{
    const qint64 task = addTask(now());
    EXPECT_TRUE(restamped([&] {
        waitFor(db.run([task](SqlConnection &c) {
            const SqlConnection::RemoteWriteScope remote(c);
            c.execute(QStringLiteral("UPDATE tasks SET name = '云端' WHERE id = ?"), {task});
            c.execute(QStringLiteral("INSERT INTO app_settings (key, value) VALUES ('sync_kv_departments', '[]')"));
        }));
    }).isEmpty());
    EXPECT_TRUE(restamped([&] {
        waitFor(db.run([task](SqlConnection &c) {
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
    EXPECT_EQ(restamped([&] { waitFor(dao.saveName(task, QStringLiteral("本机"))); }), QStringList{LocalChanges::tasks()});
}

}  // namespace
