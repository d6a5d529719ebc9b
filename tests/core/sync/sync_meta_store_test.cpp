#include "core/sync/sync_meta_store.h"

#include "core/sync/sync_documents.h"

#include "core/db/settings_row.h"
#include "support/wait_for.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A bookkeeping store of the account "zhang" over a fresh database, on a clock the test moves.
class SyncMetaStoreTest : public ::testing::Test
{
protected:
    TempHome home;
    FixedClock clock{QDateTime(QDate(2024, 5, 15), QTime(10, 0))};
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("meta.sqlite3"))), clock};
    SyncMetaStore store{db, QStringLiteral("zhang"), clock};

    void putRow(const QString &key, const QString &value)
    {
        waitFor(db.run([key, value](SqlConnection &c) { writeSettingValue(c, key, value); }));
    }

    std::optional<QString> row(const QString &key)
    {
        return waitFor(db.run([key](SqlConnection &c) { return readSettingValue(c, key); }));
    }
};

SyncMetaMap mapOf(const char *text)
{
    return SyncMetaStore::decodeMeta(QString::fromUtf8(text));
}

}  // namespace

TEST(SyncMetaPendingTest, aKeyIsPendingWhileItHasMoreMarksThanItsLastPushCoveredOrOlderEntriesByTheirTimes)
{
    struct Case
    {
        const char *meta;
        bool pending;
    };
    const Case cases[] = {
        {R"({"k":{"t":"2024-01-01T10:00:00.000"}})", true},
        {R"({"k":{"t":"2024-01-01T10:00:00.000","p":"2024-01-01T09:00:00.000"}})", true},
        {R"({"k":{"t":"2024-01-01T10:00:00.000","p":"2024-01-01T10:00:00.000"}})", false},
        {R"({"k":{"t":"2024-01-01T10:00:00.000","p":"2024-01-01T10:00:00.000001"}})", false},
        {R"({"k":{"p":"2024-01-01T10:00:00.000"}})", false},
        {R"({"k":{"t":""}})", false},
        {R"({"other":{"t":"2024-01-01T10:00:00.000"}})", false},
        // Counted marks decide, whatever the clock said.
        {R"({"k":{"t":"2024-01-01T18:00:00.000","p":"2024-01-01T10:00:00.000","m":"2","c":"2"}})", false},
        {R"({"k":{"t":"2024-01-01T09:00:00.000","p":"2024-01-01T10:00:00.000","m":"3","c":"2"}})", true},
        {R"({"k":{"t":"2024-01-01T10:00:00.000","m":"1"}})", true},
        {R"({"k":{"t":"2024-01-01T10:00:00.000","m":"0"}})", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isKeyPending(mapOf(c.meta), QStringLiteral("k")), c.pending) << c.meta;
}

TEST(SyncMetaPendingTest, aStoredValueThatIsNotAnObjectOfStringsGivesTheEmptyMap)
{
    for (const char *text : {"", "[]", "not json", R"({"a":{"t":"x"},"b":5})", R"({"a":{"t":1}})"})
        EXPECT_TRUE(mapOf(text).isEmpty()) << text;
    EXPECT_TRUE(SyncMetaStore::decodeMeta(std::nullopt).isEmpty());
    const SyncMetaMap kept = mapOf(R"({"b":{"t":"1","x":"y"},"a":{}})");
    EXPECT_EQ(kept.keys(), QStringList({"b", "a"}));
    EXPECT_EQ(SyncMetaStore::encodeMeta(kept), R"({"b":{"t":"1","x":"y"},"a":{}})");
}

TEST(SyncMetaPendingTest, theNamespaceIsTheLoginNameNotTheDisplayName)
{
    EXPECT_EQ(syncNamespace(true, QStringLiteral("zhang"), QStringLiteral("张三")), "guest");
    EXPECT_EQ(syncNamespace(false, QStringLiteral("zhang"), QStringLiteral("张三")), "zhang");
    EXPECT_EQ(syncNamespace(false, QStringLiteral("zhang"), QStringLiteral("张三丰")), "zhang");
    EXPECT_EQ(syncNamespace(false, std::nullopt, QStringLiteral("用户")), "用户");
}

TEST_F(SyncMetaStoreTest, markingAWriteThenAPushThenAWriteAgainTogglesPending)
{
    waitFor(store.markWrite(QStringLiteral("work_tasks_data")));
    EXPECT_EQ(waitFor(store.pendingKeys()), QStringList({"work_tasks_data"}));

    clock.advanceMillis(5);
    waitFor(store.markPushed({QStringLiteral("work_tasks_data")}));
    EXPECT_TRUE(waitFor(store.pendingKeys()).isEmpty());

    clock.setMicros(clock.nowMicros() + 7);
    waitFor(store.markWrite(QStringLiteral("work_tasks_data")));
    EXPECT_EQ(waitFor(store.pendingKeys()), QStringList({"work_tasks_data"}));
    const SyncMetaEntry entry = waitFor(store.load()).value(QStringLiteral("work_tasks_data"));
    EXPECT_EQ(entry.value(QStringLiteral("t")), "2024-05-15T10:00:00.005007");
    EXPECT_EQ(entry.value(QStringLiteral("p")), "2024-05-15T10:00:00.005");
}

TEST_F(SyncMetaStoreTest, pushingAKeyWithoutEntryStampsBothTimesAlike)
{
    waitFor(store.markPushed({QStringLiteral("departments"), QStringLiteral("doc_templates")}));
    EXPECT_EQ(row(store.metaRowKey()),
              R"({"departments":{"p":"2024-05-15T10:00:00.000","t":"2024-05-15T10:00:00.000","m":"0","c":"0"},)"
              R"("doc_templates":{"p":"2024-05-15T10:00:00.000","t":"2024-05-15T10:00:00.000","m":"0","c":"0"}})");
    EXPECT_TRUE(waitFor(store.pendingKeys()).isEmpty());
}

TEST_F(SyncMetaStoreTest, pendingFollowsTheMarksNotTheClockThatStampedThem)
{
    const QString key = QStringLiteral("departments");
    const QDateTime rightTime = clock.now();
    auto marksNow = [&] { return waitFor(db.run([&](SqlConnection &c) { return store.marksIn(c, {key}); })); };

    // Marked while the clock ran eight hours ahead, pushed after it was set right.
    clock.setNow(rightTime.addSecs(8 * 3'600));
    waitFor(store.markWrite(key));
    clock.setNow(rightTime.addSecs(60));
    waitFor(store.markPushed({key}, {}, marksNow()));
    EXPECT_TRUE(waitFor(store.pendingKeys()).isEmpty());

    // A mark made while a push was under way (after its documents were read) stays pending.
    const SyncMarks read = marksNow();
    waitFor(store.markWrite(key));
    waitFor(store.markPushed({key}, {}, read));
    EXPECT_EQ(waitFor(store.pendingKeys()), QStringList{key});
    waitFor(store.markPushed({key}, {}, marksNow()));
    EXPECT_TRUE(waitFor(store.pendingKeys()).isEmpty());

    // An entry written before marks were counted, its change stamped by a clock running ahead:
    // pending until its next push, then never again by its times.
    putRow(store.metaRowKey(),
           QStringLiteral(R"({"departments":{"t":"2024-05-15T18:00:00.000","p":"2024-05-15T10:00:00.000"}})"));
    EXPECT_EQ(waitFor(store.pendingKeys()), QStringList{key});
    waitFor(store.markPushed({key}, {}, marksNow()));
    EXPECT_TRUE(waitFor(store.pendingKeys()).isEmpty());
}

TEST_F(SyncMetaStoreTest, aRowWithAMalformedEntryHasNothingPendingAndIsRewrittenByTheNextMark)
{
    putRow(store.metaRowKey(), QStringLiteral(R"({"a":{"t":"2024-01-01T00:00:00.000"},"b":7})"));
    EXPECT_TRUE(waitFor(store.pendingKeys()).isEmpty());
    waitFor(store.markWrite(QStringLiteral("c")));
    EXPECT_EQ(waitFor(store.load()).keys(), QStringList({"c"}));
}

TEST_F(SyncMetaStoreTest, marksStartedWithoutWaitingAllSurvive)
{
    std::vector<QFuture<void>> marks;
    QStringList written;
    for (int i = 0; i < 40; ++i) {
        const QString key = QStringLiteral("key_%1").arg(i);
        written << key;
        clock.advanceMillis(1);
        marks.push_back(store.markWrite(key));
        if (i % 3 == 0)
            marks.push_back(store.markPushed({QStringLiteral("pushed_%1").arg(i)}));
    }
    for (QFuture<void> &mark : marks)
        waitFor(mark);

    const SyncMetaMap map = waitFor(store.load());
    for (const QString &key : written)
        EXPECT_TRUE(isKeyPending(map, key)) << key.toStdString();
    for (int i = 0; i < 40; i += 3)
        EXPECT_TRUE(map.contains(QStringLiteral("pushed_%1").arg(i))) << i;
    EXPECT_EQ(waitFor(store.pendingKeys()), written);
}

TEST_F(SyncMetaStoreTest, eachAccountKeepsItsOwnBookkeeping)
{
    SyncMetaStore guest(db, QStringLiteral("guest"), clock);
    waitFor(store.markWrite(QStringLiteral("work_tasks_data")));
    waitFor(store.saveDeletedLogWatermark(42));
    EXPECT_TRUE(waitFor(guest.pendingKeys()).isEmpty());
    EXPECT_EQ(waitFor(guest.deletedLogWatermark()), std::nullopt);
    EXPECT_EQ(waitFor(store.deletedLogWatermark()), 42);
    EXPECT_EQ(row(QStringLiteral("sync_deleted_log_wm_zhang")), "42");
}

TEST_F(SyncMetaStoreTest, aWatermarkThatIsNotAWholeDecimalNumberReadsAsNone)
{
    EXPECT_EQ(waitFor(store.deletedLogWatermark()), std::nullopt);
    const std::pair<const char *, std::optional<qint64>> cases[] = {{"1700000000123", 1700000000123},
                                                                    {"-5", -5},
                                                                    {"12.5", std::nullopt},
                                                                    {"12a", std::nullopt},
                                                                    {" 12", std::nullopt},
                                                                    {"", std::nullopt},
                                                                    {"99999999999999999999", std::nullopt}};
    for (const auto &[text, expected] : cases) {
        putRow(store.watermarkRowKey(), QString::fromUtf8(text));
        EXPECT_EQ(waitFor(store.deletedLogWatermark()), expected) << text;
    }
}

TEST(SyncDocumentsTest, twentyThreeDocumentsOfWhichFourteenAreSettingsRows)
{
    const QList<SyncDocument> &documents = syncDocuments();
    ASSERT_EQ(documents.size(), 23);
    EXPECT_EQ(documents.first().key, "work_tasks_data");
    EXPECT_EQ(documents.last().key, "task_stages");
    int rows = 0;
    int deviceBound = 0;
    for (const SyncDocument &document : documents) {
        rows += document.store == SyncDocumentStore::settingsRow;
        deviceBound += !document.pushed;
    }
    EXPECT_EQ(rows, 14);
    // The reminder snoozes go both ways: the reminder card asks for their push.
    EXPECT_EQ(deviceBound, 7);
    EXPECT_EQ(syncSettingsRowKey(QStringLiteral("doc_templates")), "sync_kv_doc_templates");
}

namespace {

// A change of the departments row that no mark followed (the program ended first).
void saveDepartmentsUnmarked(AppDatabase &db, const QString &text)
{
    waitFor(db.run(
        [text](SqlConnection &c) { writeSettingValue(c, syncSettingsRowKey(QStringLiteral("departments")), text); }));
}

}  // namespace

TEST_F(SyncMetaStoreTest, aChangeAfterThePushOrThePullIsPendingThoughNoMarkFollowedIt)
{
    const QString departments = QStringLiteral("departments");
    saveDepartmentsUnmarked(db, QStringLiteral("[\"a\"]"));
    // Never in step with the service over it: the times decide, and they say nothing.
    EXPECT_TRUE(waitFor(store.pendingKeys()).isEmpty());

    const LocalStamps read = waitFor(db.run([](SqlConnection &c) { return localStampsOf(c); }));
    waitFor(store.markPushed({departments}, read));
    EXPECT_TRUE(waitFor(store.pendingKeys()).isEmpty());
    saveDepartmentsUnmarked(db, QStringLiteral("[\"a\",\"b\"]"));
    EXPECT_EQ(waitFor(store.pendingKeys()), QStringList{departments});

    // A pull that applied the document puts the device in step again.
    waitFor(db.run([this, departments](SqlConnection &c) { store.noteInStepIn(c, {departments}); }));
    EXPECT_TRUE(waitFor(store.pendingKeys()).isEmpty());
    saveDepartmentsUnmarked(db, QStringLiteral("[\"c\"]"));
    EXPECT_TRUE(waitFor(db.run([this, departments](SqlConnection &c) { return store.isPendingIn(c, departments); })));
}

namespace {

// What the engine's start leaves of the bookkeeping, asked about the departments after a
// change the program never got to mark.
struct StartCase
{
    const char *what;
    // Whether the departments row was changed here before the start (guest data, say).
    bool changedBefore;
    // Whether the change after the start counts as pending and as the device's own.
    bool pendingAfterChange;
};

}  // namespace

TEST_F(SyncMetaStoreTest, fromTheStartOnAChangeOfADocumentNeverChangedHereIsPendingByItsStampAlone)
{
    const QString departments = QStringLiteral("departments");
    for (const StartCase &c : {StartCase{"never changed here", false, true},
                               StartCase{"changed here before the device was in step", true, false}}) {
        TempHome folder;
        AppDatabase fresh(std::make_unique<DatabaseExecutor>(folder.filePath(QStringLiteral("start.sqlite3"))), clock);
        SyncMetaStore account(fresh, QStringLiteral("zhang"), clock);
        if (c.changedBefore)
            saveDepartmentsUnmarked(fresh, QStringLiteral("[\"访客\"]"));
        waitFor(account.takeOverLocalChanges());
        EXPECT_TRUE(waitFor(account.pendingKeys()).isEmpty()) << c.what;
        // Data of the device's own from before it was ever in step goes up (merged) when the
        // engine sees it; untouched data does not.
        EXPECT_EQ(waitFor(account.hasOwnChanges(departments)), c.changedBefore) << c.what;

        saveDepartmentsUnmarked(fresh, QStringLiteral("[\"新科室\"]"));
        EXPECT_EQ(waitFor(account.pendingKeys()).contains(departments), c.pendingAfterChange) << c.what;
        EXPECT_TRUE(waitFor(account.hasOwnChanges(departments))) << c.what;
    }
}
