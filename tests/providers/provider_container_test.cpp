/*
 * Exercises a whole ProviderContainer, from a write to the database up to the values that screens
 * would read. A write comes back through a watch into a stream provider, and computed providers
 * derive their values from such streams. That return trip needs the event loop, so cases spin
 * until a stream holds the expected data before they check anything derived from it. The fixture's
 * container serves the cases, except where null inputs or a recording sync engine call for a
 * container of the test's own.
 */
#include "container_fixture.h"
#include "support/utf8_text.h"

#include "core/db/live_watches.h"
#include "core/sync/seed_rows.h"
#include "core/db/settings_row.h"
#include "core/devices/share_in_controller.h"
#include "core/rules/work_categories.h"

namespace {

template<class P>
void waitForValue(P &provider)
{
    // A failed ASSERT_TRUE returns from this helper only; the calling test carries on with its
    // next statement.
    ASSERT_TRUE(spinUntil([&provider] { return provider.hasValue(); }));
}

}  // namespace

TEST(ProviderContainerInjection, ReadingTheDatabaseOrThePreferencesWithoutThemFailsWithItsText)
{
    // Construction with null pointers stands outside the try blocks: it has to succeed, and the
    // error is due only when a provider is read.
    ProviderContainer empty(nullptr, nullptr);
    try {
        empty.foundation().dbProvider();
        ADD_FAILURE() << "no error";
    } catch (const ProviderError &error) {
        EXPECT_EQ(QString::fromStdString(error.what()), u8("dbProvider 必须在启动时 override 注入"));
    }
    try {
        empty.foundation().prefsProvider();
        ADD_FAILURE() << "no error";
    } catch (const ProviderError &error) {
        EXPECT_EQ(QString::fromStdString(error.what()), u8("prefsProvider 必须在启动时 override 注入"));
    }
    // The tasks group reads the database through the foundation, so the same kind of error comes
    // out of it.
    EXPECT_THROW(empty.tasks().tasksProvider(), ProviderError);
}

TEST_F(ContainerTest, ATaskWrittenThroughTheDataAccessObjectReachesTheWatchingProviders)
{
    StreamProvider<std::vector<Task>> &tasks = container->tasks().tasksProvider();
    waitForValue(tasks);
    // An empty list is still a value: hasValue() is already true here, before any task exists.
    EXPECT_TRUE(tasks.latest()->empty());
    EXPECT_EQ(container->tasks().taskStatsProvider().value().dueToday, 0);

    const qint64 id = addTask(u8("报送材料"), kNow.addSecs(3600));
    ASSERT_TRUE(spinUntil([&tasks] { return tasks.latest()->size() == 1; }));
    EXPECT_EQ(tasks.latest()->front().id(), id);
    // The task is due 3600 seconds after kNow, so the count goes from 0 to 1.
    EXPECT_EQ(container->tasks().taskStatsProvider().value().dueToday, 1);

    StreamLease<std::optional<Task>> byId = container->tasks().taskByIdProvider(id);
    waitForValue(*byId);
    // The first star reaches the optional held by the provider, the second the task inside it.
    EXPECT_EQ((*byId->latest())->name(), u8("报送材料"));
}

TEST_F(ContainerTest, AFamilyProviderAndItsWatchGoWhenItsLastViewerLetsGo)
{
    const qint64 id = addTask(u8("报送材料"), kNow.addSecs(3600));
    // Lets events left over from the insert run before the baselines are taken; later checks
    // compare against these counts, not against zero.
    QCoreApplication::processEvents();
    const int watchesBefore = liveWatchCount(db);
    const int familyBefore = container->familyProviderCount();
    {
        StreamLease<std::optional<Task>> first = container->tasks().taskByIdProvider(id);
        StreamLease<std::optional<Task>> second = container->tasks().taskByIdProvider(id);
        StreamLease<std::vector<Attachment>> files = container->tasks().taskAttachmentsProvider(id);
        StreamLease<std::vector<Attachment>> folder =
            container->cabinet().folderFilesProvider(QStringLiteral("cabinet-root"));
        EXPECT_EQ(first.get(), second.get());
        waitForValue(*first);
        waitForValue(*files);
        // Four leases but three providers: first and second share one, so both counts rise by 3.
        EXPECT_EQ(liveWatchCount(db), watchesBefore + 3);
        EXPECT_EQ(container->familyProviderCount(), familyBefore + 3);

        // One viewer going leaves the provider to the other, which still hears of writes.
        first.reset();
        // Turns the event loop so that a removal wrongly queued by the reset would show in the
        // counts below.
        QCoreApplication::processEvents();
        waitFor(db.taskDao().updateTaskFields(id, [] {
            TasksCompanion change;
            change.name = u8("报送材料（改）");
            return change;
        }()));
        ASSERT_TRUE(spinUntil([&] { return (*second->latest())->name() == u8("报送材料（改）"); }));
        EXPECT_EQ(liveWatchCount(db), watchesBefore + 3);

        // Let go and taken up again before the event loop turns: the same provider, its value kept.
        StreamProvider<std::vector<Attachment>> *held = files.get();
        // This was the only lease on the attachments provider, so for a moment it has no viewer.
        // No event may be processed before the next line, or the provider could be gone.
        files.reset();
        files = container->tasks().taskAttachmentsProvider(id);
        QCoreApplication::processEvents();
        // held serves only as an address to compare.
        EXPECT_EQ(files.get(), held);
        EXPECT_TRUE(files->hasValue());
    }
    // The leases ended with the block, but removal waits for the event loop, hence the spin rather
    // than a direct check.
    ASSERT_TRUE(spinUntil([&] { return container->familyProviderCount() == familyBefore; }));
    EXPECT_EQ(liveWatchCount(db), watchesBefore);
}

TEST_F(ContainerTest, EachProviderAndEachFamilyMemberIsMadeOnce)
{
    EXPECT_EQ(&container->tasks().tasksProvider(), &container->tasks().tasksProvider());
    // Holding this lease keeps the provider for id 3 alive while the temporary leases below come
    // and go. No task row is needed, since only identity is compared.
    const StreamLease<std::optional<Task>> three = container->tasks().taskByIdProvider(3);
    EXPECT_EQ(three.get(), container->tasks().taskByIdProvider(3).get());
    EXPECT_NE(three.get(), container->tasks().taskByIdProvider(4).get());
    EXPECT_EQ(&container->records().moduleItemsProvider(WorkModule::meeting),
              &container->records().moduleItemsProvider(WorkModule::meeting));
    EXPECT_NE(&container->records().moduleItemsProvider(WorkModule::meeting),
              &container->records().moduleItemsProvider(WorkModule::trip));
    EXPECT_EQ(container->account().authStateProvider(), container->account().authStateProvider());
}

TEST_F(ContainerTest, NowIsTheMomentOfTheFirstReadForTheWholeRun)
{
    const QDateTime first = container->foundation().nowProvider();
    // 86,400,000 ms is 24 × 60 × 60 × 1000, one full day, so a value read afresh from the clock
    // could not equal the first.
    clock.advanceMillis(86'400'000);
    EXPECT_EQ(container->foundation().nowProvider(), first);
    EXPECT_EQ(first, kNow);
}

TEST_F(ContainerTest, TheCategoryChoicesAreTheSevenDefaultsUntilTheStoredListArrives)
{
    ComputedProvider<QStringList> &options = container->tasks().categoryOptionsProvider();
    EXPECT_EQ(options.value(),
              (QStringList{u8("任务"), u8("会议"), u8("公文"), u8("外出"), u8("用章"), u8("物资"), u8("日程")}));
    waitFor(db.taskDao().saveCustomCategories({u8("任务"), u8("调研")}));
    // The stored list replaces the defaults instead of extending them, so the size drops from 7 to
    // 2.
    ASSERT_TRUE(spinUntil([&options] { return options.value().size() == 2; }));
    EXPECT_EQ(options.value(), (QStringList{u8("任务"), u8("调研")}));
}

TEST_F(ContainerTest, OnlyAttachmentsOfTasksCountAsTaskAttachments)
{
    const qint64 task = addTask(u8("报送材料"), kNow);
    AttachmentsCompanion ofTask = AttachmentsCompanion::insert(QStringLiteral("a.pdf"), QStringLiteral("/tmp/a.pdf"));
    ofTask.taskId = task;
    waitFor(db.taskDao().insertAttachment(ofTask));
    // No taskId is set on this row, so it must stay out of the id set.
    waitFor(db.taskDao().insertAttachment(
        AttachmentsCompanion::insert(QStringLiteral("b.pdf"), QStringLiteral("/tmp/b.pdf"))));

    ComputedProvider<QSet<qint64>> &ids = container->tasks().taskAttachmentIdsProvider();
    // latest() is null until the first list arrives, so it is tested before size(). Waiting for
    // both rows shows that b.pdf is left out by the filter and not merely late.
    ASSERT_TRUE(spinUntil([this] {
        return container->tasks().allAttachmentsProvider().latest()
               && container->tasks().allAttachmentsProvider().latest()->size() == 2;
    }));
    EXPECT_EQ(ids.value(), QSet<qint64>{task});
}

TEST_F(ContainerTest, AGuestSeesTheDemoIdsOfTheMarkerAndNobodyElseDoes)
{
    waitFor(db.run([](SqlConnection &c) {
        writeSettingValue(c, QString::fromLatin1(kSeedRowsKey),
                          QStringLiteral(R"({"tasks":[3,4.0,"x"],"modules":[9]})"));
    }));
    waitFor(container->account().loadCredentials());
    ComputedProvider<QSet<qint64>> &tasks = container->account().guestDemoTaskIdsProvider();
    // With the marker loaded first, the empty set below can only come from not being a guest.
    ASSERT_TRUE(spinUntil([this] { return container->account().demoSeedIdsProvider().hasValue(); }));
    EXPECT_TRUE(tasks.value().isEmpty());

    waitFor(container->account().authStateProvider()->enterAsGuest());
    EXPECT_EQ(tasks.value(), (QSet<qint64>{3, 4}));
    EXPECT_EQ(container->account().guestDemoModuleIdsProvider().value(), QSet<qint64>{9});
}

TEST_F(ContainerTest, AnUnreadableDemoMarkerCountsAsNone)
{
    // Valid JSON, but an array where the marker is an object with lists of ids.
    waitFor(db.run(
        [](SqlConnection &c) { writeSettingValue(c, QString::fromLatin1(kSeedRowsKey), QStringLiteral("[1,2]")); }));
    StreamProvider<std::optional<SeedRowIds>> &marker = container->account().demoSeedIdsProvider();
    waitForValue(marker);
    EXPECT_FALSE(marker.error());
    // The stream has delivered a value, and that value is an empty optional, not an error.
    EXPECT_FALSE(*marker.latest());
}

TEST_F(ContainerTest, TheListViewsAndCountsFollowTheFilters)
{
    addTask(u8("周例会"), kNow.addDays(1), u8("会议"));
    addTask(u8("报送材料"), kNow.addDays(2));
    StreamProvider<std::vector<Task>> &tasks = container->tasks().tasksProvider();
    ASSERT_TRUE(spinUntil([&tasks] { return tasks.latest() && tasks.latest()->size() == 2; }));

    ComputedProvider<QList<TaskLineItem>> &todo = container->taskList().todoItemsProvider();
    ComputedProvider<NamedCounts> &categoryCounts = container->taskList().categoryFilterCountsProvider();
    EXPECT_EQ(todo.value().size(), 2);
    // The spaces around the name must not matter: the filter still matches the stored category.
    container->taskList().categoryFilterProvider()->set(u8(" 会议 "));
    ASSERT_EQ(todo.value().size(), 1);
    EXPECT_EQ(todo.value().front().title(), u8("周例会"));
    // Still 2 while the list shows 1, whereas the status counts below do follow the category
    // filter.
    EXPECT_EQ(categoryCounts.value().all, 2);
    EXPECT_EQ(container->taskList().timelineGroupsProvider().value().size(), 1);
    EXPECT_EQ(container->taskList().taskFilterCountsProvider().value()[0].second, 1);
}

TEST_F(ContainerTest, PushRequestsWithoutASyncEngineDoNothing)
{
    EXPECT_EQ(container->sync().syncEngineProvider(), nullptr);
    // There is no result to check; the call passes by returning normally without an engine.
    container->sync().requestKvPush(QStringLiteral("user_profile"));
}

TEST_F(ContainerTest, AWiredSyncEngineIsMadeOnceAndReceivesPushRequests)
{
    struct Recorder final : SyncEngineLink
    {
        explicit Recorder(QStringList *keys) : keys(keys) {}
        void requestKvPush(const QString &key) override { keys->append(key); }
        QStringList *keys;
    };
    // Declared before the container because the engine keeps a pointer to this list and the
    // factory refers to both locals; they are destroyed after it.
    QStringList keys;
    int made = 0;
    ProviderServices s = services(clock, timers, credentials);
    s.syncEngine = [&keys, &made](ProviderContainer &) {
        ++made;
        return std::make_unique<Recorder>(&keys);
    };
    ProviderContainer wired(&db, &prefs, s);
    wired.sync().requestKvPush(QStringLiteral("departments"));
    wired.sync().requestKvPush(QStringLiteral("user_profile"));
    // Two pushes, one engine: the first request makes it and the second reuses it.
    EXPECT_EQ(made, 1);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("departments"), QStringLiteral("user_profile")}));
}

TEST_F(ContainerTest, TheDeviceServicesAndCachesAreMadeOnce)
{
    // Comparing addresses shows that repeated reads return one object, not equal copies.
    EXPECT_EQ(&container->devices().shareInProvider(), &container->devices().shareInProvider());
    EXPECT_TRUE(container->devices().shareInProvider().items().isEmpty());
    EXPECT_EQ(&container->tasks().taskFieldsCacheProvider(), &container->tasks().taskFieldsCacheProvider());
    EXPECT_EQ(&container->tasks().taskStagesCacheProvider(), &container->tasks().taskStagesCacheProvider());
    EXPECT_EQ(&container->devices().externalAttachmentImporterProvider(),
              &container->devices().externalAttachmentImporterProvider());
}
