#include "core/sync/seed_rows.h"

#include "core/db/task_dao.h"
#include "core/db/settings_row.h"
#include "support/wait_for.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

// A database holding demonstration tasks 1 and 2, log 1 of task 1 and meeting record 1.
class SeedRowsTest : public ::testing::Test
{
public:
    TempHome home;
    FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("seed.sqlite3"))), clock};
    TaskDao &dao = db.taskDao();

    // The demonstration rows an earlier version wrote, with the ids it gave them.
    void SetUp() override
    {
        addTask(1);
        addTask(2);
        addLog(1);
        addModule(1);
    }

    qint64 addTask(std::optional<qint64> id = std::nullopt)
    {
        const QDateTime day = clock.now();
        TasksCompanion task = TasksCompanion::insert(QStringLiteral("示例"), TaskSource::oral, day, day.addDays(1),
                                                     TaskStatus::progress, TaskPriority::mid);
        if (id)
            task.id = *id;
        return waitFor(dao.insertTask(task));
    }

    qint64 addLog(qint64 taskId)
    {
        return waitFor(db.run([taskId](SqlConnection &c) {
            return insertRow(c, TaskLogsCompanion::insert(taskId, LogType::did, QStringLiteral("示例日志")));
        }));
    }

    qint64 addModule(qint64 id)
    {
        ModuleItemsCompanion item = ModuleItemsCompanion::insert(WorkModule::meeting, QStringLiteral("示例会议"),
                                                                 clock.now(), TaskStatus::progress);
        item.id = id;
        return waitFor(dao.insertModuleItem(item));
    }

    void setMarker(const QString &value)
    {
        waitFor(db.run([value](SqlConnection &c) { writeSettingValue(c, QString::fromLatin1(kSeedRowsKey), value); }));
    }

    std::optional<QString> marker()
    {
        return waitFor(db.run([](SqlConnection &c) { return readSettingValue(c, QString::fromLatin1(kSeedRowsKey)); }));
    }

    qint64 count(const char *table)
    {
        return waitFor(db.run([table](SqlConnection &c) {
            return c.selectOne(QStringLiteral("SELECT COUNT(*) AS n FROM ") + QString::fromLatin1(table))
                ->integer(QStringLiteral("n"));
        }));
    }

    // Tasks, logs and module records left.
    std::array<qint64, 3> left() { return {count("tasks"), count("task_logs"), count("module_items")}; }
};

const QString kMarker = QStringLiteral(R"({"tasks":[1,2],"logs":[1],"modules":[1]})");

}  // namespace

TEST(SeedRowIdsTest, readsTheNumericIdsOfEachListAndRefusesANonObject)
{
    const SeedRowIds ids = SeedRowIds::fromJson(QStringLiteral(R"({"tasks":[1,"2",3.7,null],"logs":"5"})"));
    EXPECT_EQ(ids.tasks, (QSet<qint64>{1, 3}));
    EXPECT_TRUE(ids.logs.isEmpty());
    EXPECT_TRUE(ids.modules.isEmpty());
    for (const char *text : {"[1,2]", "5", "not json"}) {
        try {
            SeedRowIds::fromJson(QString::fromUtf8(text));
            ADD_FAILURE() << text;
        } catch (const SeedMarkerFormatError &error) {
            EXPECT_STREQ(error.what(), "seed marker 不是对象");
        }
    }
}

TEST_F(SeedRowsTest, withoutAMarkerNothingHappens)
{
    EXPECT_FALSE(waitFor(purgeSeedRowsIfUntouched(db)));
    EXPECT_EQ(left(), (std::array<qint64, 3>{2, 1, 1}));
}

TEST_F(SeedRowsTest, anUntouchedDatabaseLosesItsDemonstrationRowsAndTheMarkerWithoutTombstones)
{
    setMarker(kMarker);
    EXPECT_TRUE(waitFor(purgeSeedRowsIfUntouched(db)));
    EXPECT_EQ(left(), (std::array<qint64, 3>{0, 0, 0}));
    EXPECT_EQ(marker(), std::nullopt);
    EXPECT_EQ(count("deleted_records"), 0);
}

TEST_F(SeedRowsTest, anythingOfTheUsersOwnKeepsEveryRowAndRetiresTheMarker)
{
    struct Case
    {
        const char *name;
        QString marker;
        std::function<void(SeedRowsTest &)> addOwn;
    };
    const Case cases[] = {
        {"a task of the user's", kMarker, [](SeedRowsTest &t) { t.addTask(); }},
        {"an attachment", kMarker,
         [](SeedRowsTest &t) {
             waitFor(t.dao.insertAttachment(AttachmentsCompanion::insert(QStringLiteral("a.png"), QString())));
         }},
        {"a log while the marker's logs is a text", QStringLiteral(R"({"tasks":[1,2],"logs":"1","modules":[1]})"),
         nullptr},
        {"a marker that is an array", QStringLiteral("[1,2]"), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        waitFor(db.run([](SqlConnection &sql) {
            sql.execute(QStringLiteral("DELETE FROM attachments"));
            sql.execute(QStringLiteral("DELETE FROM tasks WHERE id > 2"));
        }));
        if (c.addOwn)
            c.addOwn(*this);
        const std::array<qint64, 3> before = left();
        setMarker(c.marker);
        EXPECT_FALSE(waitFor(purgeSeedRowsIfUntouched(db)));
        EXPECT_EQ(left(), before);
        EXPECT_EQ(marker(), std::nullopt);
    }
}

TEST_F(SeedRowsTest, anEmptyMarkerStays)
{
    setMarker(QString());
    EXPECT_FALSE(waitFor(purgeSeedRowsIfUntouched(db)));
    EXPECT_EQ(marker(), QString());
}
