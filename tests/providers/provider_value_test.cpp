#include "providers/provider_value.h"
#include "providers/task_row_changes.h"
#include "support/task_rows.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// A stream of numbers pushed by hand.
class NumberStream
{
public:
    Stream<QList<int>> stream()
    {
        return Stream<QList<int>>(
            [this](QObject *, Stream<QList<int>>::DataHandler onData, Stream<QList<int>>::ErrorHandler) {
                m_onData = std::move(onData);
                auto watch = std::make_shared<Listener>();
                m_watch = watch;
                return Subscription(watch);
            });
    }

    void push(const QList<int> &value) { m_onData(value); }

private:
    struct Listener final : WatchBase
    {
        Listener() : WatchBase({}) {}
        void wake() override {}
        bool isBusy() const override { return false; }
    };
    Stream<QList<int>>::DataHandler m_onData;
    std::shared_ptr<WatchBase> m_watch;
};

// A plain notifier whose value the test sets.
class Flag : public ProviderNotifier
{
public:
    void set(bool value)
    {
        if (value == m_value)
            return;
        m_value = value;
        emit changed();
    }
    bool value() const { return m_value; }

private:
    bool m_value = false;
};

class ProviderValueTest : public ::testing::Test
{
protected:
    NumberStream numbers;
    StreamProvider<QList<int>> source{numbers.stream()};
    Flag flag;
    int sumRuns = 0;
    int labelRuns = 0;
    // The sum of the numbers, negated while the flag is up.
    ComputedProvider<int> sum{[this] {
                                  ++sumRuns;
                                  int total = 0;
                                  for (int n : source.valueOrEmpty())
                                      total += n;
                                  return flag.value() ? -total : total;
                              },
                              {&source, &flag}};
    // Built on the sum alone.
    ComputedProvider<QString> label{[this] {
                                        ++labelRuns;
                                        return QStringLiteral("total %1").arg(sum.value());
                                    },
                                    {&sum}};
};

TEST_F(ProviderValueTest, anEqualResultOfTheStreamChangesNothing)
{
    QSignalSpy changes(&source, &ProviderNotifier::changed);
    numbers.push({1, 2});
    numbers.push({1, 2});
    EXPECT_EQ(changes.count(), 1);
    const quint64 revision = source.revision();
    const std::shared_ptr<const QList<int>> kept = source.shared();
    numbers.push({1, 2});
    EXPECT_EQ(source.revision(), revision);
    EXPECT_EQ(source.shared(), kept) << "the value held is shared, not replaced by an equal copy";
    numbers.push({3});
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(*source.latest(), QList<int>{3});
    EXPECT_EQ(*kept, (QList<int>{1, 2})) << "a reader keeps the value it took";
}

TEST_F(ProviderValueTest, aComputedValueRunsAgainOnlyAfterAnInputMoved)
{
    numbers.push({1, 2});
    EXPECT_EQ(label.value(), QStringLiteral("total 3"));
    EXPECT_EQ(label.value(), QStringLiteral("total 3"));
    EXPECT_EQ((std::pair{sumRuns, labelRuns}), (std::pair{1, 1}));

    // The same numbers again: no input moved, nothing runs.
    numbers.push({1, 2});
    EXPECT_EQ(label.value(), QStringLiteral("total 3"));
    EXPECT_EQ((std::pair{sumRuns, labelRuns}), (std::pair{1, 1}));

    // Other numbers with the same sum: the sum runs, the label built on it does not.
    QSignalSpy labelChanges(&label, &ProviderNotifier::changed);
    const quint64 sumRevision = sum.revision();
    numbers.push({3});
    EXPECT_EQ(labelChanges.count(), 1) << "told that it may have changed";
    EXPECT_EQ(label.value(), QStringLiteral("total 3"));
    EXPECT_EQ(sum.revision(), sumRevision);
    EXPECT_EQ((std::pair{sumRuns, labelRuns}), (std::pair{2, 1}));

    // A real change runs both once, however often they are read.
    flag.set(true);
    EXPECT_EQ(label.value(), QStringLiteral("total -3"));
    EXPECT_EQ(label.value(), QStringLiteral("total -3"));
    EXPECT_EQ((std::pair{sumRuns, labelRuns}), (std::pair{3, 2}));

    // invalidate() runs it whatever the inputs say.
    sum.invalidate();
    EXPECT_EQ(sum.value(), -3);
    EXPECT_EQ(sumRuns, 4);
}

}  // namespace

namespace {

// A stream of task lists pushed by hand, each either with the ids of the tasks it changed
// (as a patching watch tells them) or without.
class RowChangesTaskStream
{
public:
    using Handler = Stream<std::vector<Task>>::SharedDataHandler;

    Stream<std::vector<Task>> stream()
    {
        return Stream<std::vector<Task>>(
            [](QObject *, Stream<std::vector<Task>>::DataHandler, Stream<std::vector<Task>>::ErrorHandler) {
                return Subscription();
            },
            [this](QObject *, Handler onData, Stream<std::vector<Task>>::ErrorHandler onError) {
                m_onData = std::move(onData);
                m_onError = std::move(onError);
                auto watch = std::make_shared<Listener>();
                m_watch = watch;
                return Subscription(watch);
            });
    }

    void push(const std::vector<Task> &value)
    {
        m_onData(std::make_shared<const std::vector<Task>>(value), std::nullopt);
    }
    void pushTold(const std::vector<Task> &value, const QSet<qint64> &changedIds)
    {
        m_onData(std::make_shared<const std::vector<Task>>(value), changedIds);
    }
    void pushList(std::shared_ptr<const std::vector<Task>> list, const std::optional<QSet<qint64>> &changedIds)
    {
        m_onData(std::move(list), changedIds);
    }
    void fail() { m_onError(std::make_exception_ptr(std::runtime_error("读取失败"))); }

private:
    struct Listener final : WatchBase
    {
        Listener() : WatchBase({}) {}
        void wake() override {}
        bool isBusy() const override { return false; }
    };
    Handler m_onData;
    Stream<std::vector<Task>>::ErrorHandler m_onError;
    std::shared_ptr<WatchBase> m_watch;
};

Task rowChangesTask(qint64 id, const QString &name = QStringLiteral("任务"))
{
    return taskRow({.id = id, .name = name});
}

}  // namespace

// Two lists compared row by row: every row added, gone or changed is named, whatever moved
// around it, and rows that only shifted are not.
TEST(ChangedRowIdsTest, namesTheRowsAddedGoneOrChangedAndNothingElse)
{
    const std::vector<Task> base{rowChangesTask(1), rowChangesTask(2), rowChangesTask(3), rowChangesTask(4)};
    struct Case
    {
        const char *what;
        std::vector<Task> after;
        QSet<qint64> named;
    };
    const std::vector<Case> cases{
        {"the same rows", base, {}},
        {"one changed in place",
         {rowChangesTask(1), rowChangesTask(2, QStringLiteral("改")), rowChangesTask(3), rowChangesTask(4)},
         {2}},
        {"one added in the middle",
         {rowChangesTask(1), rowChangesTask(9), rowChangesTask(2), rowChangesTask(3), rowChangesTask(4)},
         {9}},
        {"one gone from the front", {rowChangesTask(2), rowChangesTask(3), rowChangesTask(4)}, {1}},
        {"one gone from the end", {rowChangesTask(1), rowChangesTask(2), rowChangesTask(3)}, {4}},
        {"one changed and moved to the end",
         {rowChangesTask(1), rowChangesTask(3), rowChangesTask(4), rowChangesTask(2, QStringLiteral("后移"))},
         {2}},
        {"a change behind an insert",
         {rowChangesTask(8), rowChangesTask(1), rowChangesTask(2), rowChangesTask(3, QStringLiteral("改")),
          rowChangesTask(4)},
         {8, 3}},
        {"all gone", {}, {1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(changedRowIds(base, c.after), c.named);
        EXPECT_EQ(changedRowIds(c.after, base), c.named);
    }
}

// A reader's mark tells what changed since it read, across several changes that it did not
// look at, and says "not known" where it cannot: before the first list, after a failed read
// that came with none, and past the changes it keeps.
TEST(TaskRowChangesTest, tellsWhichTasksChangedSinceAMarkOrThatItDoesNotKnow)
{
    RowChangesTaskStream source;
    QObject owner;
    StreamProvider<std::vector<Task>> tasks(source.stream(), &owner);
    TaskRowChanges &changes = TaskRowChanges::of(tasks);
    EXPECT_EQ(&TaskRowChanges::of(tasks), &changes);

    const quint64 beforeAny = changes.mark();
    source.push({rowChangesTask(1), rowChangesTask(2), rowChangesTask(3)});
    EXPECT_EQ(changes.since(beforeAny), std::nullopt);

    const quint64 first = changes.mark();
    EXPECT_EQ(changes.since(first), QSet<qint64>());
    source.push({rowChangesTask(1, QStringLiteral("一改")), rowChangesTask(2), rowChangesTask(3)});
    const quint64 second = changes.mark();
    source.push({rowChangesTask(1, QStringLiteral("一改")), rowChangesTask(3)});
    source.push({rowChangesTask(1, QStringLiteral("一改")), rowChangesTask(3), rowChangesTask(4)});
    // Two changes pushed before anyone asked count as one; each mark gets what followed it.
    EXPECT_EQ(changes.since(first), (QSet<qint64>{1, 2, 4}));
    EXPECT_EQ(changes.since(second), (QSet<qint64>{2, 4}));

    // A row changed and changed back between two looks is still named.
    const quint64 third = changes.mark();
    source.push({rowChangesTask(1), rowChangesTask(3), rowChangesTask(4)});
    EXPECT_EQ(changes.since(third), (QSet<qint64>{1}));
    source.push({rowChangesTask(1, QStringLiteral("一改")), rowChangesTask(3), rowChangesTask(4)});
    EXPECT_EQ(changes.since(third), (QSet<qint64>{1}));

    // A failed read keeps the list: nothing changed in it.
    const quint64 beforeFailure = changes.mark();
    source.fail();
    EXPECT_EQ(changes.since(beforeFailure), QSet<qint64>());

    // Past the changes kept, an old mark is no longer answered.
    const quint64 old = changes.mark();
    for (int i = 0; i < 40; ++i) {
        source.push({rowChangesTask(1, QStringLiteral("第%1次").arg(i)), rowChangesTask(3), rowChangesTask(4)});
        (void)changes.mark();
    }
    EXPECT_EQ(changes.since(old), std::nullopt);
    const quint64 recent = changes.mark();
    source.push({rowChangesTask(3), rowChangesTask(4)});
    EXPECT_EQ(changes.since(recent), (QSet<qint64>{1}));
}

// Where the stream tells which tasks a list changed, the provider and the changes follow its
// word; where it tells nothing, they compare. Whatever the mix of told and untold lists, of
// errors and of looks in between, each mark gets the tasks changed since its list.
TEST(TaskRowChangesTest, takesTheTasksTheStreamToldAndComparesWhereItToldNothing)
{
    RowChangesTaskStream source;
    QObject owner;
    StreamProvider<std::vector<Task>> tasks(source.stream(), &owner);
    TaskRowChanges &changes = TaskRowChanges::of(tasks);
    QSignalSpy changed(&tasks, &ProviderNotifier::changed);

    // Each list after the first differs from the one before in the rows named; no row changes
    // back, so what changed since a mark is the union of what followed it.
    const auto v = [](std::initializer_list<std::pair<qint64, const char *>> rows) {
        std::vector<Task> list;
        for (const auto &[id, name] : rows)
            list.push_back(rowChangesTask(id, QString::fromUtf8(name)));
        return list;
    };
    struct Push
    {
        const char *what;
        std::vector<Task> list;
        // Told with the list; nothing: pushed untold; "fail": an error instead of a list.
        std::optional<QSet<qint64>> told;
        bool fail = false;
        // Whether a reader looks after it (asks what changed since each mark, takes a mark).
        bool look = true;
    };
    const std::vector<Push> pushes{
        {"the first list, read in full", v({{1, "一"}, {2, "二"}, {3, "三"}}), std::nullopt},
        {"a rename told", v({{1, "一"}, {2, "二改"}, {3, "三"}}), QSet<qint64>{2}},
        {"an insert told, nobody looks", v({{1, "一"}, {2, "二改"}, {3, "三"}, {4, "四"}}), QSet<qint64>{4}, false,
         false},
        {"a delete told, nobody looks", v({{2, "二改"}, {3, "三"}, {4, "四"}}), QSet<qint64>{1}, false, false},
        {"a list told to change nothing", v({{2, "二改"}, {3, "三"}, {4, "四"}}), QSet<qint64>{}},
        {"a full read, nobody looks", v({{2, "二改"}, {3, "三改"}, {4, "四"}}), std::nullopt, false, false},
        {"told after an untold list nobody looked at", v({{2, "二改"}, {3, "三改"}, {4, "四改"}}), QSet<qint64>{4}},
        {"a failed read", {}, std::nullopt, true},
        {"told after the failure", v({{2, "二改"}, {3, "三改"}, {4, "四改"}, {5, "五"}}), QSet<qint64>{5}},
        {"a bulk change told", v({{2, "乙"}, {3, "丙"}, {4, "丁"}, {5, "戊"}}), QSet<qint64>{2, 3, 4, 5}},
    };
    // The list at each mark taken, to compare with the last list.
    std::vector<std::pair<quint64, std::vector<Task>>> marks;
    std::vector<Task> current;
    for (const Push &push : pushes) {
        SCOPED_TRACE(push.what);
        const qsizetype signalsBefore = changed.count();
        if (push.fail) {
            source.fail();
        } else if (push.told) {
            source.pushTold(push.list, *push.told);
        } else {
            source.push(push.list);
        }
        const bool sameList = !push.fail && push.list == current;
        EXPECT_EQ(changed.count() - signalsBefore, sameList ? 0 : 1);
        if (!push.fail)
            current = push.list;
        ASSERT_EQ(tasks.valueOrEmpty(), current);
        if (!push.look)
            continue;
        for (const auto &[mark, list] : marks) {
            const std::optional<QSet<qint64>> since = changes.since(mark);
            ASSERT_TRUE(since.has_value()) << "mark " << mark;
            EXPECT_EQ(*since, changedRowIds(list, current)) << "mark " << mark;
        }
        marks.emplace_back(changes.mark(), current);
    }

    // The stream's word is taken as it is: a list told to change a row it did not change gets
    // that row named, which a comparison would not do.
    const quint64 beforeWord = changes.mark();
    std::vector<Task> renamed = current;
    renamed[0] = rowChangesTask(2, QStringLiteral("乙改"));
    source.pushTold(renamed, {2, 3});
    EXPECT_EQ(changes.since(beforeWord), (QSet<qint64>{2, 3}));
}

namespace {

// The threads that values were destroyed on, in order.
class ReleaseThreadNotes
{
public:
    void note(QThread *thread)
    {
        const QMutexLocker lock(&m_mutex);
        m_threads.push_back(thread);
    }
    std::vector<QThread *> threads() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_threads;
    }
    // Waits until `count` values went (they may go on another thread).
    bool waitFor(size_t count) const
    {
        QDeadlineTimer deadline(60'000);
        while (threads().size() < count) {
            if (deadline.hasExpired())
                return false;
            // A poll: the values go on worker threads, which signal nothing here.
            QThread::msleep(1);
        }
        return true;
    }

private:
    mutable QMutex m_mutex;
    std::vector<QThread *> m_threads;
};

// A task list that notes the thread it is destroyed on.
std::shared_ptr<const std::vector<Task>> releaseNotedList(std::vector<Task> tasks,
                                                          const std::shared_ptr<ReleaseThreadNotes> &notes)
{
    return std::shared_ptr<const std::vector<Task>>(new std::vector<Task>(std::move(tasks)),
                                                    [notes](const std::vector<Task> *gone) {
                                                        notes->note(QThread::currentThread());
                                                        delete gone;
                                                    });
}

}  // namespace

// Letting go of the last hold on a value destroys it on another thread; while others hold it,
// it stays as it was, and the last of them destroys it where it lets go.
TEST(SharedReleaseTest, theLastHolderLetsTheValueGoOffItsThreadOthersKeepItAsItWas)
{
    const struct
    {
        const char *what;
        bool heldElsewhere;
    } cases[] = {{"the last holder", false}, {"one of two holders", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto notes = std::make_shared<ReleaseThreadNotes>();
        std::shared_ptr<const std::vector<Task>> value =
            releaseNotedList({rowChangesTask(1, QStringLiteral("一"))}, notes);
        std::shared_ptr<const std::vector<Task>> other = c.heldElsewhere ? value : nullptr;
        releaseOffThisThread(value);
        EXPECT_EQ(value, nullptr);
        if (c.heldElsewhere) {
            EXPECT_TRUE(notes->threads().empty());
            ASSERT_EQ(other->size(), 1u);
            EXPECT_EQ(other->front().name(), QStringLiteral("一"));
            other.reset();
            EXPECT_EQ(notes->threads(), std::vector<QThread *>{QThread::currentThread()});
        } else {
            ASSERT_TRUE(notes->waitFor(1));
            EXPECT_NE(notes->threads().front(), QThread::currentThread());
        }
    }
}

// The changes let each list before go as a newer one comes: a list nobody else holds is
// destroyed off the UI thread, and a reader that kept an earlier list still reads it as it was.
TEST(TaskRowChangesTest, listsLetGoOffTheUiThreadWhileAReaderKeepsItsOwnAsItWas)
{
    RowChangesTaskStream source;
    QObject owner;
    StreamProvider<std::vector<Task>> tasks(source.stream(), &owner);
    TaskRowChanges &changes = TaskRowChanges::of(tasks);
    auto notes = std::make_shared<ReleaseThreadNotes>();
    const std::vector<Task> first{rowChangesTask(1), rowChangesTask(2)};
    source.pushList(releaseNotedList(first, notes), std::nullopt);
    (void)changes.mark();
    const std::shared_ptr<const std::vector<Task>> kept = tasks.shared();
    source.pushList(releaseNotedList({rowChangesTask(1, QStringLiteral("一改")), rowChangesTask(2)}, notes),
                    QSet<qint64>{1});
    source.pushList(
        releaseNotedList({rowChangesTask(1, QStringLiteral("一改")), rowChangesTask(2), rowChangesTask(3)}, notes),
        QSet<qint64>{3});
    const quint64 mark = changes.mark();
    source.pushList(releaseNotedList({rowChangesTask(2), rowChangesTask(3)}, notes), QSet<qint64>{1});
    EXPECT_EQ(changes.since(mark), (QSet<qint64>{1}));
    // The second and third lists went, off this thread; the first is the reader's.
    ASSERT_TRUE(notes->waitFor(2));
    for (QThread *thread : notes->threads())
        EXPECT_NE(thread, QThread::currentThread());
    EXPECT_EQ(*kept, first);
    EXPECT_EQ(tasks.latest()->size(), 2u);
}
