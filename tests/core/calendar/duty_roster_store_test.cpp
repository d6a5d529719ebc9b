// The duty roster store over a real preference file in a temporary home: what it writes,
// that an unchanged roster writes nothing, and that a failed write is reported and changes
// nothing.
#include "core/calendar/duty_roster_store.h"
#include "core/platform/clock.h"
#include "core/platform/preference_store.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QDate kToday(2026, 3, 6);
const QDateTime kNow(kToday, QTime(9, 30));

// Each test gets its own temporary home and so starts without a preference file. Members are
// destroyed in reverse order of declaration, so the store goes before the preferences and the
// clock it was built with. Time and today's date are fixed, which lets tests compare exact
// timestamps.
class DutyRosterStoreTest : public ::testing::Test
{
protected:
    DutyRosterStoreTest() { reopen(); }

    // A store over the file as it is on disk, as at the next start.
    void reopen()
    {
        // The old store must go first, because the next line destroys the preferences it was built
        // on.
        store.reset();
        prefs = std::make_unique<PreferenceStore>(prefsPath());
        store = std::make_unique<DutyRosterStore>(*prefs, clock, [] { return kToday; });
    }

    QString prefsPath() const { return home.filePath(QStringLiteral("prefs.json")); }

    // Reads the disk directly instead of asking the PreferenceStore, so it shows what was really
    // written. A file that can't be opened gives an empty object, just like one without keys.
    QJsonObject fileValues() const
    {
        QFile file(prefsPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Puts a key into the file behind the store's back: it survives only while nothing
    // rewrites the file.
    void plantProbe()
    {
        QJsonObject values = fileValues();
        values.insert(QStringLiteral("probe"), true);
        QFile file(prefsPath());
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(values).toJson(QJsonDocument::Compact));
    }
    bool probeSurvived() const { return fileValues().contains(QStringLiteral("probe")); }

    QStringList memberNames() const
    {
        QStringList names;
        for (const DutyMember &member : store->value().config.members)
            names.append(member.name);
        return names;
    }

    // The store makes up the ids, so tests find them by name. The name must match exactly, the
    // first match wins, and an unknown name gives an empty id.
    QString idOf(const QString &name) const
    {
        for (const DutyMember &member : store->value().config.members) {
            if (member.name == name)
                return member.id;
        }
        return {};
    }

    TempHome home;
    FixedClock clock{kNow};
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<DutyRosterStore> store;
};

TEST_F(DutyRosterStoreTest, EveryChangeIsWrittenAsTheEncodedRosterAndReadBackAtTheNextStart)
{
    // An empty optional means success, since the value it could hold is an error message. The
    // blanks around the name are trimmed on adding, which the later lookups of this member rely
    // on.
    EXPECT_FALSE(store->addMember(QStringLiteral("  张三  "), false));
    store->addMember(QStringLiteral("李四"), false);
    store->addMember(QStringLiteral("王主任"), true);
    store->setSelf(idOf(QStringLiteral("李四")));
    // The start is deliberately after the end: 10 to 5 March must be stored as 5 to 10 March.
    store->addAbsence(idOf(QStringLiteral("张三")), QDate(2026, 3, 10), QDate(2026, 3, 5), QStringLiteral(" 培训 "));
    store->addSwap(QDate(2026, 3, 8), idOf(QStringLiteral("张三")), idOf(QStringLiteral("李四")), DutySwapKind::cover);
    store->checkin(kToday, idOf(QStringLiteral("李四")));
    // This has to be a copy, because reopen() below destroys the store it comes from.
    const DutyRosterData written = store->value();

    // The roster is kept as one encoded string under its key, not as nested JSON in the preference
    // file.
    EXPECT_EQ(fileValues().value(DutyRosterStore::prefKey).toString(), written.encode());
    EXPECT_EQ(memberNames(), (QStringList{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王主任")}));
    // The first member is on duty today; the absence's days are put in order, its reason trimmed.
    EXPECT_EQ(written.config.anchor, kToday);
    ASSERT_EQ(written.absences.size(), 1);
    EXPECT_EQ(written.absences[0].start, QDate(2026, 3, 5));
    EXPECT_EQ(written.absences[0].end, QDate(2026, 3, 10));
    EXPECT_EQ(written.absences[0].reason, QStringLiteral("培训"));
    ASSERT_EQ(written.checkins.size(), 1);
    EXPECT_EQ(written.checkins[0].at, kNow.toMSecsSinceEpoch());

    // Both objects are rebuilt from the file, so equality shows that no part of the roster lived
    // only in memory.
    reopen();
    EXPECT_EQ(store->value(), written);
}

TEST_F(DutyRosterStoreTest, AnOperationThatLeavesTheRosterEqualWritesAndSaysNothing)
{
    store->addMember(QStringLiteral("张三"), false);
    store->addMember(QStringLiteral("李四"), false);
    const QString zhang = idOf(QStringLiteral("张三"));
    store->checkin(kToday, zhang);
    // The probe and the spy come after the setup, whose own writes would remove the one and be
    // counted by the other.
    plantProbe();
    QSignalSpy changes(store.get(), &DutyRosterStore::changed);

    // Doing nothing counts as success, so each of these must return an empty optional. With two
    // members the valid positions are 0 and 1, which puts -1 and 2 just outside. The anchor is
    // already today because adding the first member set it.
    const struct
    {
        const char *what;
        std::function<std::optional<QString>()> run;
    } unchanged[] = {
        {"blank member name", [&] { return store->addMember(QStringLiteral("   "), false); }},
        {"rename to blanks", [&] { return store->updateMember(zhang, QStringLiteral("  "), std::nullopt); }},
        {"update of an unknown id",
         [&] { return store->updateMember(QStringLiteral("m-x"), QStringLiteral("赵"), true); }},
        {"reorder from -1", [&] { return store->reorderMemberItem(-1, 0); }},
        {"reorder from the length", [&] { return store->reorderMemberItem(2, 0); }},
        {"reorder onto itself", [&] { return store->reorderMemberItem(1, 1); }},
        {"absence of nobody", [&] { return store->addAbsence(QStringLiteral("m-x"), kToday, kToday, {}); }},
        {"swap with oneself", [&] { return store->addSwap(kToday, zhang, zhang, DutySwapKind::swap); }},
        {"second check-in of the day", [&] { return store->checkin(kToday, zhang); }},
        {"removing an unknown absence", [&] { return store->removeAbsence(QStringLiteral("a-x")); }},
        {"removing an unknown swap", [&] { return store->removeSwap(QStringLiteral("s-x")); }},
        {"removing an unknown member", [&] { return store->removeMember(QStringLiteral("m-x")); }},
        {"the same anchor", [&] { return store->setAnchor(kToday); }},
    };
    for (const auto &operation : unchanged) {
        EXPECT_EQ(operation.run(), std::nullopt) << operation.what;
        // Checked after each operation, so the first label reported names the one that wrote.
        EXPECT_TRUE(probeSurvived()) << operation.what;
    }
    EXPECT_EQ(changes.count(), 0);
    // The first check-in keeps its time.
    clock.advanceMillis(60'000);
    store->checkin(kToday, zhang);
    EXPECT_EQ(store->value().checkins[0].at, kNow.toMSecsSinceEpoch());

    // Undoing writes once; undoing again writes nothing.
    store->undoCheckin(kToday, zhang);
    EXPECT_TRUE(store->value().checkins.isEmpty());
    // The vanished probe proves that the file was rewritten, so it has to be planted again before
    // the second undo.
    EXPECT_FALSE(probeSurvived());
    plantProbe();
    store->undoCheckin(kToday, zhang);
    EXPECT_TRUE(probeSurvived());
    // The spy has been counting since before the table, so this one signal also covers the
    // repeated check-in and the second undo.
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(DutyRosterStoreTest, AFailedWriteIsReportedAndLeavesTheRosterAsItWasUntilARetrySucceeds)
{
    store->addMember(QStringLiteral("张三"), false);
    const DutyRosterData before = store->value();
    const QString storedBefore = before.encode();
    // A folder where the file must go: every write fails.
    ASSERT_TRUE(QFile::remove(prefsPath()));
    ASSERT_TRUE(QDir().mkpath(prefsPath()));
    QSignalSpy changes(store.get(), &DutyRosterStore::changed);

    const std::optional<QString> failure = store->addMember(QStringLiteral("李四"), false);
    // A fatal assertion, because the next line reads the message inside the optional.
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->startsWith(QStringLiteral("值班排班未能保存，请重试"))) << failure->toStdString();
    EXPECT_EQ(store->value(), before);
    EXPECT_EQ(changes.count(), 0);
    // Nothing of the refused change waits in the preferences to be written later.
    EXPECT_EQ(prefs->getString(DutyRosterStore::prefKey), storedBefore);

    // With the folder gone the same store can write again. It is not reopened, so the retry shows
    // that it recovers by itself.
    ASSERT_TRUE(QDir(prefsPath()).removeRecursively());
    EXPECT_EQ(store->addMember(QStringLiteral("李四"), false), std::nullopt);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(memberNames(), (QStringList{QStringLiteral("张三"), QStringLiteral("李四")}));
    // The old file was deleted, so this write had to bring back the complete roster and not just
    // the new member.
    EXPECT_EQ(fileValues().value(DutyRosterStore::prefKey).toString(), store->value().encode());
}

TEST_F(DutyRosterStoreTest, MembersAreAddedRenamedMovedAndRemovedWithEverythingThatNamesThem)
{
    for (const char *name : {"一", "二", "三", "四"})
        store->addMember(QString::fromUtf8(name), false);
    // A later member leaves the anchor alone.
    store->setAnchor(QDate(2026, 1, 1));
    store->addMember(QStringLiteral("五"), false);
    EXPECT_EQ(store->value().config.anchor, QDate(2026, 1, 1));
    store->removeMember(idOf(QStringLiteral("五")));

    // The second argument is the final position: 一 is taken out, leaving 二三四, and is put back at
    // index 2, which gives 二三一四.
    store->reorderMemberItem(0, 2);
    EXPECT_EQ(memberNames(),
              (QStringList{QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("一"), QStringLiteral("四")}));
    // A target past the end stands for the last place. 四 is already there, so the order stays as
    // it was.
    store->reorderMemberItem(3, 99);
    EXPECT_EQ(memberNames().last(), QStringLiteral("四"));

    const QString one = idOf(QStringLiteral("一"));
    const QString two = idOf(QStringLiteral("二"));
    const QString three = idOf(QStringLiteral("三"));
    // Ids don't change on renaming, so the id taken above still finds the member. Unlike
    // addMember, an update keeps the blanks around the name.
    store->updateMember(one, QStringLiteral(" 甲 "), true);
    EXPECT_EQ(store->value().config.memberById(one)->name, QStringLiteral(" 甲 "));
    EXPECT_TRUE(store->value().config.memberById(one)->leaderOnly);

    // Member one is now the user, has an absence and a check-in, and appears on either side of a
    // swap. Only the records naming two and three alone may survive the removal: one absence, one
    // swap and one check-in.
    store->setSelf(one);
    store->addAbsence(one, kToday, kToday, {});
    store->addAbsence(two, kToday, kToday, {});
    store->addSwap(kToday, one, two, DutySwapKind::swap);
    store->addSwap(kToday, three, one, DutySwapKind::cover);
    store->addSwap(kToday, two, three, DutySwapKind::swap);
    store->checkin(kToday, one);
    store->checkin(kToday, two);
    plantProbe();
    QSignalSpy changes(store.get(), &DutyRosterStore::changed);
    store->removeMember(one);

    // One write, one change.
    EXPECT_FALSE(probeSurvived());
    EXPECT_EQ(changes.count(), 1);
    const DutyRosterData &after = store->value();
    EXPECT_TRUE(after.config.selfId.isEmpty());
    ASSERT_EQ(after.absences.size(), 1);
    EXPECT_EQ(after.absences[0].memberId, two);
    ASSERT_EQ(after.swaps.size(), 1);
    EXPECT_EQ(after.swaps[0].aId, two);
    ASSERT_EQ(after.checkins.size(), 1);
    EXPECT_EQ(after.checkins[0].memberId, two);
}

TEST_F(DutyRosterStoreTest, SwapRecordsCountOnFromTheHighestSequenceAndIdsStayUnique)
{
    store->addMember(QStringLiteral("甲"), false);
    store->addMember(QStringLiteral("乙"), false);
    const QString a = idOf(QStringLiteral("甲"));
    const QString b = idOf(QStringLiteral("乙"));
    // Reads the store anew on each call, so it gives the number of the newest record at that
    // moment.
    const auto lastSeq = [&] { return store->value().swaps.last().seq; };
    store->addSwap(kToday, a, b, DutySwapKind::swap);
    EXPECT_EQ(lastSeq(), 1);
    store->addSwap(kToday, a, b, DutySwapKind::swap);
    store->addSwap(kToday, b, a, DutySwapKind::cover);
    EXPECT_EQ(lastSeq(), 3);
    const QString third = store->value().swaps.last().id;
    // Removing number 3 leaves 2 as the highest, so the next record is 3 again. The number is the
    // current maximum plus one, and one that was removed from the top can come back; the id is
    // what tells records apart.
    store->removeSwap(third);
    store->addSwap(kToday, a, b, DutySwapKind::swap);
    EXPECT_EQ(lastSeq(), 3);

    // Made in the same microsecond, two ids still differ; each carries its prefix.
    const QString first = store->newId(QStringLiteral("m"));
    const QString second = store->newId(QStringLiteral("m"));
    EXPECT_NE(first, second);
    // The clock gives milliseconds and the id carries microseconds, hence the factor of 1000. The
    // part after the second dash has to make the difference while the clock stands still.
    EXPECT_TRUE(first.startsWith(QStringLiteral("m-%1-").arg(kNow.toMSecsSinceEpoch() * 1000)));
    EXPECT_TRUE(store->value().swaps.first().id.startsWith(QStringLiteral("s-")));
}

}  // namespace
