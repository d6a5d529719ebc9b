#include "core/devices/share_in_channel.h"
#include "core/devices/share_in_controller.h"
#include "core/devices/share_in_item.h"
#include "core/devices/share_in_store.h"
#include "core/platform/app_paths.h"
#include "core/platform/preference_store.h"
#include "support/file_fixtures.h"
#include "support/wait_for.h"
#include "support/fake_native_side.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariantMap>

#include <thread>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kMicros = 1741478759123456;  // 2025-03-09 08:05:59.123456 in Shanghai
constexpr qint64 kShareMillis = kMicros / 1000;

QStringList idsOf(const QList<ShareInItem> &items)
{
    QStringList ids;
    for (const ShareInItem &item : items)
        ids.append(item.id);
    return ids;
}

class ShareInTest : public ::testing::Test
{
protected:
    TempHome home;
    QTemporaryDir sender;  // the other application's files
    PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
    FixedClock clock{kMicros};

    QString senderFile(const QString &name, const QByteArray &bytes = "content")
    {
        const QString path = sender.filePath(name);
        writeFile(path, bytes);
        return path;
    }

    ShareInIncoming incoming(const QString &id, const QString &name, const QByteArray &bytes = "content")
    {
        return {id, senderFile(name, bytes), name, QStringLiteral("application/pdf")};
    }

    // A stored list of n items whose copies exist.
    void storeItems(int n)
    {
        QList<ShareInItem> items;
        for (int i = 0; i < n; ++i) {
            const QString path = AppPaths::documentsDir() + QStringLiteral("/share_in/old%1.pdf").arg(i);
            writeFile(path, "old");
            items.append({QStringLiteral("old%1").arg(i), QStringLiteral("旧%1.pdf").arg(i), path, QString(), 3,
                          kShareMillis - 1000});
        }
        prefs.setString(kShareInItemsKey, ShareInItem::listToJson(items));
    }

    ShareInAbsorbOutcome absorb(ShareInStore &store, const QList<ShareInIncoming> &entries)
    {
        auto done = settled(store.absorb(entries));
        EXPECT_EQ(done.resultCount(), 1);
        return done.resultCount() ? done.result() : ShareInAbsorbOutcome{};
    }
};

}  // namespace

TEST_F(ShareInTest, ThePayloadGivesOneEntryPerUsableMapInOrder)
{
    const QVariantList raw{
        QVariantMap{{"path", "/storage/x/report.pdf"}},
        QStringLiteral("not a map"),
        QVariantMap{{"path", ""}, {"name", "a.pdf"}},
        QVariantMap{{"path", "/storage/x/"}},
        QVariantMap{{"path", "/s/1.bin"}, {"name", "  合同.docx  "}, {"id", "abc"}, {"mime", "application/msword"}},
        QVariantMap{{"path", "/s/2.bin"}, {"name", 5}, {"mime", 5}},
    };
    const QList<ShareInIncoming> parsed = parseShareInPayload(raw, clock);
    const QList<ShareInIncoming> expected{
        {QStringLiteral("in%1_0").arg(kMicros), QStringLiteral("/storage/x/report.pdf"), QStringLiteral("report.pdf"),
         QString()},
        {QStringLiteral("abc"), QStringLiteral("/s/1.bin"), QStringLiteral("合同.docx"),
         QStringLiteral("application/msword")},
        {QStringLiteral("in%1_2").arg(kMicros), QStringLiteral("/s/2.bin"), QStringLiteral("2.bin"), QString()},
    };
    EXPECT_EQ(parsed, expected);
    EXPECT_TRUE(parseShareInPayload(QVariantMap{{"path", "/a"}}, clock).isEmpty());
}

TEST_F(ShareInTest, NamesFromTheSenderAreReducedToOneSafeComponent)
{
    const QVariantList raw{
        QVariantMap{{"path", "/s/1"}, {"name", "../../etc/passwd.txt"}},
        QVariantMap{{"path", "/s/2"}, {"name", "C:\\Users\\x\\报告?.pdf"}},
        QVariantMap{{"path", "/s/.profile"}},
    };
    const QList<ShareInIncoming> parsed = parseShareInPayload(raw, clock);
    ASSERT_EQ(parsed.size(), 3);
    EXPECT_EQ(parsed[0].name, QStringLiteral("passwd.txt"));
    EXPECT_EQ(parsed[1].name, QStringLiteral("报告_.pdf"));
    EXPECT_EQ(parsed[2].name, QStringLiteral(".profile"));  // kept, so that it is refused
}

TEST_F(ShareInTest, StoredItemsKeepTheirFormAndUnusableOnesAreDropped)
{
    const ShareInItem item{QStringLiteral("abc_17414787591233"),
                           QStringLiteral("报告.pdf"),
                           QStringLiteral("/d/share_in/in1.pdf"),
                           QStringLiteral("application/pdf"),
                           12,
                           kShareMillis};
    EXPECT_EQ(ShareInItem::listToJson({item}),
              QStringLiteral(R"([{"id":"abc_17414787591233","name":"报告.pdf","path":"/d/share_in/in1.pdf",)"
                             R"("mime":"application/pdf","size":12,"receivedAt":1741478759123}])"));
    const QList<ShareInItem> read =
        ShareInItem::listFromJson(QStringLiteral(R"([{"id":"a","name":"n","path":"p","size":"12","mime":3},)"
                                                 R"({"id":"b","name":"n","path":""},{"name":"n","path":"p"},5,)"
                                                 R"({"id":"c","name":"m","path":"q","size":7.9,"receivedAt":100}])"));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0], (ShareInItem{"a", "n", "p", QString(), 0, 0}));
    EXPECT_EQ(read[1], (ShareInItem{"c", "m", "q", QString(), 7, 100}));
    EXPECT_TRUE(ShareInItem::listFromJson(QStringLiteral("{\"id\":\"a\"}")).isEmpty());
    EXPECT_TRUE(ShareInItem::listFromJson(QStringLiteral("not json")).isEmpty());
}

TEST_F(ShareInTest, AbsorbingStagesACopyAndListsItWithTheSendersDetails)
{
    ShareInStore store(prefs, defaultShareInStoreBytes, clock);
    const ShareInIncoming entry = incoming(QStringLiteral("abc"), QStringLiteral("报告.pdf"), "pdf bytes");
    storeItems(3);
    EXPECT_EQ(absorb(store, {entry}).added, 1);

    const QList<ShareInItem> items = store.items();
    ASSERT_EQ(items.size(), 4);
    const ShareInItem &added = items.last();
    EXPECT_EQ(added.id, QStringLiteral("abc_") + QString::number(kShareMillis) + QStringLiteral("3"));
    EXPECT_EQ(added.name, QStringLiteral("报告.pdf"));
    EXPECT_EQ(added.mime, QStringLiteral("application/pdf"));
    EXPECT_EQ(added.size, 9);
    EXPECT_EQ(added.receivedAt, kShareMillis);
    EXPECT_EQ(QFileInfo(added.path).path(), shareInDir());
    EXPECT_EQ(shareInDir(), AppPaths::documentsDir() + QStringLiteral("/share_in"));
    EXPECT_TRUE(QFileInfo(added.path).fileName().startsWith(QStringLiteral("in")));
    EXPECT_TRUE(added.path.endsWith(QStringLiteral(".pdf")));
    EXPECT_EQ(contentOf(added.path), QByteArray("pdf bytes"));
    EXPECT_EQ(contentOf(entry.path), QByteArray("pdf bytes"));  // the sender's file stays
    EXPECT_EQ(ShareInItem::listFromJson(*prefs.getString(QStringLiteral("share_in.items.v1"))), items);
}

TEST_F(ShareInTest, StagedCopiesAreNamedByMicrosecondsAndNeverOverwritten)
{
    const QString first = writeShareInCopy("one", QStringLiteral("a.PDF"), clock);
    const QString second = writeShareInCopy("two", QStringLiteral("b.PDF"), clock);
    const QString bare = writeShareInCopy("three", QStringLiteral("README"), clock);
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("in%1.PDF").arg(kMicros));
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("in%1.PDF").arg(kMicros + 1));
    EXPECT_EQ(QFileInfo(bare).fileName(), QStringLiteral("in%1").arg(kMicros));
    EXPECT_EQ(contentOf(first), QByteArray("one"));
}

TEST_F(ShareInTest, ACopyThatFailsSkipsOnlyItsEntry)
{
    ShareInStore store(
        prefs,
        [](const QByteArray &bytes, const QString &name) {
            if (name == QLatin1String("bad.pdf"))
                return failedFuture<QString>(std::make_exception_ptr(DeviceError(QStringLiteral("磁盘已满"))));
            return defaultShareInStoreBytes(bytes, name);
        },
        clock);
    const ShareInAbsorbOutcome outcome =
        absorb(store, {incoming("1", QStringLiteral("bad.pdf")), incoming("2", QStringLiteral("good.pdf"))});
    EXPECT_EQ(outcome, (ShareInAbsorbOutcome{1, 0, 0, 0, 1, {{QStringLiteral("bad.pdf"), kShareInCopyFailedReason}}}));
    EXPECT_EQ(store.items().size(), 1);
}

TEST_F(ShareInTest, NothingAddedWritesNothing)
{
    ShareInStore store(prefs, defaultShareInStoreBytes, clock);
    absorb(store,
           {{QStringLiteral("x"), sender.filePath(QStringLiteral("missing.pdf")), QStringLiteral("missing.pdf"), {}}});
    EXPECT_FALSE(prefs.contains(kShareInItemsKey));
}

TEST_F(ShareInTest, RemovingDeletesTheCopiesOfTheGivenIdsOnly)
{
    ShareInStore store(prefs, defaultShareInStoreBytes, clock);
    store.removeIds({});
    EXPECT_FALSE(prefs.contains(kShareInItemsKey));  // an empty list writes nothing

    storeItems(3);
    const QList<ShareInItem> before = store.items();
    prefs.remove(kShareInItemsKey);
    prefs.setString(kShareInItemsKey, ShareInItem::listToJson(before) + QStringLiteral(" "));
    store.removeIds({QStringLiteral("nothing")});
    EXPECT_EQ(prefs.getString(kShareInItemsKey), ShareInItem::listToJson(before));  // rewritten

    store.removeIds({QStringLiteral("old0"), QStringLiteral("old2")});
    EXPECT_EQ(idsOf(store.items()), QStringList{QStringLiteral("old1")});
    EXPECT_FALSE(QFileInfo::exists(before[0].path));
    EXPECT_TRUE(QFileInfo::exists(before[1].path));
    EXPECT_FALSE(QFileInfo::exists(before[2].path));
}

TEST_F(ShareInTest, RemovingNeverDeletesFilesOutsideTheApplicationFolders)
{
    const QString outside = senderFile(QStringLiteral("keep.pdf"));
    prefs.setString(kShareInItemsKey, ShareInItem::listToJson({{"x", "keep.pdf", outside, {}, 7, 0}}));
    ShareInStore store(prefs, defaultShareInStoreBytes, clock);
    store.removeIds({QStringLiteral("x")});
    EXPECT_TRUE(store.items().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(ShareInTest, ReadingAStagedCopyGivesItsBytesOrNothing)
{
    const QString copy = writeShareInCopy("staged", QStringLiteral("a.pdf"), clock);
    EXPECT_EQ(settled(readShareInBytes(copy)).result(), QByteArray("staged"));
    EXPECT_EQ(settled(readShareInBytes(copy + QStringLiteral("x"))).result(), std::nullopt);
    EXPECT_EQ(settled(readShareInBytes(shareInDir())).result(), std::nullopt);
}

TEST_F(ShareInTest, WithoutANativeSideTheControllerKeepsTheStoredList)
{
    storeItems(2);
    PlatformChannels channels;
    ShareInController controller(prefs, channels, {}, clock);
    EXPECT_EQ(idsOf(controller.items()), (QStringList{QStringLiteral("old0"), QStringLiteral("old1")}));
    drainEvents();  // the first pull runs and finds no native side
    settled(controller.pullFromPlatform());
    EXPECT_EQ(controller.items().size(), 2);
    EXPECT_FALSE(controller.busy());
}

TEST_F(ShareInTest, TheControllerPullsAtStartAndWhenTheNativeSideSignals)
{
    PlatformChannels channels;
    FakeNativeSide native(channels, ChannelNames::shareIn);
    native.answer(QStringLiteral("takeIncoming"),
                  QVariantList{QVariantMap{{"path", senderFile(QStringLiteral("a.pdf"))}, {"id", "s1"}}});
    ShareInController controller(prefs, channels, {}, clock);
    int changes = 0;
    QObject::connect(&controller, &ShareInController::itemsChanged, [&] { ++changes; });
    EXPECT_TRUE(controller.items().isEmpty());
    ASSERT_TRUE(spinUntil([&] { return controller.items().size() == 1; }));
    EXPECT_EQ(changes, 1);

    native.answer(QStringLiteral("takeIncoming"),
                  QVariantList{QVariantMap{{"path", senderFile(QStringLiteral("b.pdf"))}, {"id", "s2"}}});
    EXPECT_FALSE(settled(channels.invokeApp(ChannelNames::shareIn, QStringLiteral("onIncoming"))).result().isValid());
    ASSERT_TRUE(spinUntil([&] { return controller.items().size() == 2; }));
    EXPECT_EQ(controller.items()[1].name, QStringLiteral("b.pdf"));
    // Each pull asks for the refusals, then the files.
    ASSERT_EQ(native.calls.size(), 4);
    for (qsizetype i = 0; i < native.calls.size(); ++i) {
        EXPECT_EQ(native.calls[i].method, i % 2 == 0 ? QStringLiteral("takeRefused") : QStringLiteral("takeIncoming"));
        EXPECT_FALSE(native.calls[i].arguments.isValid());
    }
}

TEST_F(ShareInTest, APullAskedForWhileOneRunsIsDropped)
{
    PlatformChannels channels;
    FakeNativeSide native(channels, ChannelNames::shareIn);
    const auto held = native.hold(QStringLiteral("takeIncoming"));
    ShareInController controller(prefs, channels, {}, clock);
    drainEvents();  // the first pull waits for the native side
    EXPECT_TRUE(controller.busy());
    auto dropped = controller.pullFromPlatform();
    EXPECT_TRUE(dropped.isFinished());
    EXPECT_EQ(native.calls.size(), 2);  // the refusals, then the files it waits for
    held->addResult(QVariantList{});
    held->finish();
    settleWorkers();
    EXPECT_FALSE(controller.busy());
    settled(controller.pullFromPlatform());
    EXPECT_EQ(native.calls.size(), 4);
}

// A removal asked for while a pull is staging files waits for it: the removed item does not
// come back and the pulled one is not lost.
TEST_F(ShareInTest, ARemovalDuringAPullWaitsAndBothTakeEffect)
{
    storeItems(2);
    PlatformChannels channels;
    FakeNativeSide native(channels, ChannelNames::shareIn);
    native.answer(QStringLiteral("takeIncoming"),
                  QVariantList{QVariantMap{{"path", senderFile(QStringLiteral("new.pdf"))}, {"id", "n"}}});
    auto heldCopy = std::make_shared<QPromise<QString>>();
    heldCopy->start();
    const auto factory = [&] {
        return std::make_unique<ShareInStore>(
            prefs, [heldCopy](const QByteArray &, const QString &) { return heldCopy->future(); }, clock);
    };
    ShareInController controller(prefs, channels, factory, clock);
    drainEvents();
    settleWorkers();  // the pull now waits for its copy

    auto removed = controller.removeIds({QStringLiteral("old0")});
    settleWorkers();
    EXPECT_FALSE(removed.isFinished());
    EXPECT_EQ(idsOf(ShareInItem::listFromJson(*prefs.getString(kShareInItemsKey))),
              (QStringList{QStringLiteral("old0"), QStringLiteral("old1")}));

    const QString copy = writeShareInCopy("content", QStringLiteral("new.pdf"), clock);
    heldCopy->addResult(copy);
    heldCopy->finish();
    settled(removed);
    const QStringList ids = idsOf(controller.items());
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids[0], QStringLiteral("old1"));
    EXPECT_TRUE(ids[1].startsWith(QStringLiteral("n_")));
    EXPECT_EQ(controller.items(), ShareInItem::listFromJson(*prefs.getString(kShareInItemsKey)));
}

// A listed item is claimed by one caller at a time: a second claim while the first is held
// (a double click) gives nothing, and letting the claim go frees the item again, also on a
// worker thread and after the controller has gone.
TEST_F(ShareInTest, AStagedItemIsClaimedOnceAtATime)
{
    storeItems(2);
    PlatformChannels channels;
    ShareInClaim outlived;
    {
        ShareInController controller(prefs, channels, {}, clock);
        ShareInClaim first = controller.claim(QStringLiteral("old0"));
        ASSERT_TRUE(first);
        EXPECT_EQ(*first, controller.items().at(0));
        EXPECT_FALSE(controller.claim(QStringLiteral("old0")));
        EXPECT_TRUE(controller.claim(QStringLiteral("old1")));  // the other item stays free
        EXPECT_FALSE(controller.claim(QStringLiteral("gone")));

        ShareInClaim copy = first;
        first.reset();
        EXPECT_FALSE(controller.claim(QStringLiteral("old0")));  // a copy still holds it
        std::thread([held = std::move(copy)]() mutable { held.reset(); }).join();
        outlived = controller.claim(QStringLiteral("old0"));
        EXPECT_TRUE(outlived);
    }
    outlived.reset();  // the controller is gone; letting go is harmless
}
