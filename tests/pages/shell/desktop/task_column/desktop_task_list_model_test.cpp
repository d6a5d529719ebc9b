#include "pages/shell/desktop/task_column/desktop_task_list_model.h"

#include "design_system/task_line_row.h"

#include "support/qt_printers.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

TaskLineItem row(qint64 id, TaskStatus status = TaskStatus::progress, const QString &title = QString())
{
    TaskLineFields item;
    item.id = id;
    item.title = title.isEmpty() ? QStringLiteral("任务%1").arg(id) : title;
    item.status = status;
    item.bucket = status == TaskStatus::done ? TimelineBucket::done : TimelineBucket::later;
    return item;
}

QStringList keys(const DesktopTaskListModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.data(model.index(r), DesktopTaskListModel::KeyRole).toString();
    return out;
}

QList<TimelineGroupData> groups(const QList<TaskLineItem> &later, const QList<TaskLineItem> &done = {})
{
    QList<TimelineGroupData> out;
    if (!later.isEmpty())
        out.append({TimelineBucket::later, later, QStringLiteral("后续")});
    if (!done.isEmpty())
        out.append({TimelineBucket::done, done, QStringLiteral("已办结")});
    return out;
}

class DesktopTaskListModelTest : public ::testing::Test
{
protected:
    DesktopTaskListModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    QSignalSpy resets{&model, &QAbstractItemModel::modelReset};
    QSignalSpy inserts{&model, &QAbstractItemModel::rowsInserted};
    QSignalSpy removes{&model, &QAbstractItemModel::rowsRemoved};
    QSignalSpy changes{&model, &QAbstractItemModel::dataChanged};
};

TEST_F(DesktopTaskListModelTest, theTimelineListsHeadsAndRowsWithTheDoneGroupFolded)
{
    model.showTimeline(groups({row(1), row(2)}, {row(3, TaskStatus::done)}));
    EXPECT_EQ(keys(model), (QStringList{"head:later", "task:1", "task:2", "head:done", "footer"}));
    // The folded rows still count for Shift ranges and "全选".
    EXPECT_EQ(model.visibleOrder(), (QList<qint64>{1, 2, 3}));
    model.toggleDoneFold();
    EXPECT_EQ(keys(model), (QStringList{"head:later", "task:1", "task:2", "head:done", "task:3", "footer"}));
}

TEST_F(DesktopTaskListModelTest, anEditOrAnInsertTouchesOnlyItsOwnRows)
{
    model.showTimeline(groups({row(1), row(2), row(4)}));
    resets.clear();
    inserts.clear();

    model.showTimeline(groups({row(1), row(2, TaskStatus::progress, QStringLiteral("改名")), row(4)}));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().at(0).value<QModelIndex>().row(), 2);

    model.showTimeline(groups({row(1), row(2, TaskStatus::progress, QStringLiteral("改名")), row(3), row(4)}));
    ASSERT_EQ(inserts.size(), 1);
    EXPECT_EQ(inserts.first().at(1).toInt(), 3);
    EXPECT_EQ(inserts.first().at(2).toInt(), 3);

    model.showTimeline(groups({row(4)}));
    EXPECT_EQ(keys(model), (QStringList{"head:later", "task:4", "footer"}));
    // The three rows before 4 went in one removal.
    EXPECT_EQ(removes.size(), 1);
    EXPECT_EQ(resets.size(), 0);
}

TEST_F(DesktopTaskListModelTest, aRowThatMovesIsMovedNotReinserted)
{
    model.showTodo({row(1), row(2), row(3)});
    QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
    inserts.clear();
    model.showTodo({row(3), row(1), row(2)});
    EXPECT_EQ(keys(model), (QStringList{"task:3", "task:1", "task:2", "footer"}));
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(inserts.size(), 0);
}

// The keys a fresh model shows for the rows.
QStringList freshTimelineKeysOf(const QList<TaskLineItem> &later)
{
    DesktopTaskListModel fresh;
    fresh.showTimeline(groups(later));
    return keys(fresh);
}

QList<TaskLineItem> desktopRowsWhere(int count, const std::function<bool(int)> &keep)
{
    QList<TaskLineItem> rows;
    for (int id = 1; id <= count; ++id) {
        if (keep(id))
            rows.append(row(id));
    }
    return rows;
}

// One entry as a view reads it: its key, title, item count and last-in-group mark.
QString desktopEntryShownAt(const DesktopTaskListModel &model, int at)
{
    const QModelIndex index = model.index(at);
    return model.data(index, DesktopTaskListModel::KeyRole).toString() + QLatin1Char('|')
           + model.data(index, DesktopTaskListModel::RowRole).value<TaskLineRow>().title() + QLatin1Char('|')
           + model.data(index, DesktopTaskListModel::TitleRole).toString() + QLatin1Char('|')
           + QString::number(model.data(index, DesktopTaskListModel::CountRole).toInt()) + QLatin1Char('|')
           + QString::number(model.data(index, DesktopTaskListModel::LastInGroupRole).toBool());
}

QStringList desktopEntriesShown(const DesktopTaskListModel &model)
{
    QStringList out;
    for (int at = 0; at < model.rowCount(); ++at)
        out << desktopEntryShownAt(model, at);
    return out;
}

// What a view holds when it follows the model only by its row signals: each entry read when
// it is inserted or reported changed, moved and removed as told.
class DesktopEntriesFollower
{
public:
    explicit DesktopEntriesFollower(const DesktopTaskListModel &model) : m_model(model)
    {
        m_entries = desktopEntriesShown(model);
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context,
                         [this] { m_entries = desktopEntriesShown(m_model); });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex &, int first, int last) {
                             for (int at = first; at <= last; ++at)
                                 m_entries.insert(at, desktopEntryShownAt(m_model, at));
                         });
        QObject::connect(
            &model, &QAbstractItemModel::rowsRemoved, &m_context,
            [this](const QModelIndex &, int first, int last) { m_entries.remove(first, last - first + 1); });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &m_context,
                         [this](const QModelIndex &, int first, int last, const QModelIndex &, int to) {
                             const QStringList moved = m_entries.mid(first, last - first + 1);
                             m_entries.remove(first, last - first + 1);
                             const int at = to > first ? to - int(moved.size()) : to;
                             for (int i = 0; i < moved.size(); ++i)
                                 m_entries.insert(at + i, moved[i]);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex &from, const QModelIndex &to) {
                             for (int at = from.row(); at <= to.row(); ++at)
                                 m_entries[at] = desktopEntryShownAt(m_model, at);
                         });
    }

    const QStringList &entries() const { return m_entries; }

private:
    const DesktopTaskListModel &m_model;
    QObject m_context;
    QStringList m_entries;
};

// A search narrows or widens the list in many places at once: no reset, the model answers
// consistently at every signal (the tester), a view following the signals ends with the
// entries of a fresh list, and so do the listed ids and statuses. A change in a few places
// sends a signal per place (the rows between keep their delegates); a change in many places
// replaces the rows from the first difference to the last in one removal and one insertion
// (the first head and the footer keep theirs), instead of a signal per place that a view would
// stall on.
TEST_F(DesktopTaskListModelTest, aChangeInManyPlacesEndsAsAFreshListWithoutAReset)
{
    const auto all = [](int) { return true; };
    const struct
    {
        const char *what;
        std::function<bool(int)> before;
        std::function<bool(int)> after;
        // The most row insertions and removals it may take; 0 for no bound.
        int signalBound;
        // The first row that may be removed (the rows before it keep their delegates).
        int firstRemoved;
        // Only rows that leave the list are removed (every row that stays keeps its delegate).
        bool onlyLeavingRowsRemoved = false;
    } cases[] = {
        {"a search keeps every third row", all, [](int id) { return id % 3 == 0; }, 2, 1},
        {"the search is cleared", [](int id) { return id % 3 == 0; }, all, 2, 1},
        {"a search narrows to other rows", [](int id) { return id % 2 == 0; }, [](int id) { return id % 5 == 0; }, 2,
         1},
        {"a search keeps rows from the middle on", all, [](int id) { return id > 300 && id % 4 == 1; }, 2, 1},
        {"a search keeps the first rows and every seventh", all, [](int id) { return id < 20 || id % 7 == 0; }, 2, 20},
        {"one block goes", all, [](int id) { return id < 100 || id > 400; }, 1, 100, true},
        {"a few rows go and come", [](int id) { return id % 100 != 0; }, [](int id) { return id % 100 != 50; }, 12, 1,
         true},
        {"rows go in 60 places", all, [](int id) { return id % 10 != 5; }, 60, 1, true},
        {"everything goes", all, [](int) { return false; }, 1, 0},
        {"everything comes", [](int) { return false; }, all, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        model.showTimeline(groups(desktopRowsWhere(600, c.before)));
        DesktopEntriesFollower follower(model);
        QStringList removedKeys;
        const QMetaObject::Connection removing = QObject::connect(
            &model, &QAbstractItemModel::rowsAboutToBeRemoved, [&](const QModelIndex &, int first, int last) {
                for (int at = first; at <= last; ++at)
                    removedKeys << model.data(model.index(at), DesktopTaskListModel::KeyRole).toString();
            });
        resets.clear();
        inserts.clear();
        removes.clear();
        const QList<TaskLineItem> wanted = desktopRowsWhere(600, c.after);
        model.showTimeline(groups(wanted));
        EXPECT_EQ(keys(model), freshTimelineKeysOf(wanted));
        DesktopTaskListModel fresh;
        fresh.showTimeline(groups(wanted));
        EXPECT_EQ(desktopEntriesShown(model), desktopEntriesShown(fresh));
        EXPECT_EQ(follower.entries(), desktopEntriesShown(fresh));
        QList<qint64> wantedIds;
        for (const TaskLineItem &item : wanted)
            wantedIds << item.id();
        EXPECT_EQ(model.visibleOrder(), wantedIds);
        EXPECT_EQ(model.statuses().keys().size(), wanted.size());
        EXPECT_EQ(model.empty(), wanted.isEmpty());
        EXPECT_EQ(resets.size(), 0);
        if (c.signalBound > 0) {
            EXPECT_LE(inserts.size() + removes.size(), c.signalBound);
        }
        QObject::disconnect(removing);
        for (const QList<QVariant> &removal : std::as_const(removes))
            EXPECT_GE(removal.at(1).toInt(), c.firstRemoved);
        if (c.onlyLeavingRowsRemoved) {
            const QStringList freshKeys = keys(fresh);
            for (const QString &key : std::as_const(removedKeys))
                EXPECT_FALSE(freshKeys.contains(key)) << key.toStdString();
        }
    }
}

TEST_F(DesktopTaskListModelTest, switchingTheModeReplacesTheList)
{
    model.showTimeline(groups({row(1)}));
    resets.clear();
    model.showTodo({row(1), row(2, TaskStatus::done)});
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(keys(model), (QStringList{"task:1", "done-head", "footer"}));
    EXPECT_EQ(model.data(model.index(1), DesktopTaskListModel::TitleRole).toString(), QStringLiteral("已完成 1 项"));
}

TEST_F(DesktopTaskListModelTest, selectionAndTheShownTaskChangeOnlyTheRowsConcerned)
{
    model.showTodo({row(1), row(2), row(3)});
    changes.clear();
    model.setSelection({3, 1});
    EXPECT_EQ(changes.size(), 2);
    EXPECT_TRUE(model.data(model.index(0), DesktopTaskListModel::SelectedRole).toBool());
    EXPECT_FALSE(model.data(model.index(1), DesktopTaskListModel::SelectedRole).toBool());
    changes.clear();
    model.setSelection({3});
    EXPECT_EQ(changes.size(), 1);
    model.setCurrent(2);
    EXPECT_TRUE(model.data(model.index(1), DesktopTaskListModel::CurrentRole).toBool());
}

}  // namespace

// The status a tap reads for a row, taken from the entry shown (or from the tables for a row
// under a folded head), equals the status a freshly made model lists, in both modes, folded
// and unfolded, after a write changed a row's status in place.
TEST_F(DesktopTaskListModelTest, aRowsStatusReadFromItsEntryEqualsTheStatusAFreshModelLists)
{
    const QList<TaskLineItem> open{row(1), row(2, TaskStatus::overdue), row(4)};
    const QList<TaskLineItem> done{row(3, TaskStatus::done)};
    QList<TaskLineItem> openAfter = open;
    openAfter[0] = row(1, TaskStatus::done);
    struct Case
    {
        const char *what;
        std::function<void(DesktopTaskListModel &)> show;
        bool unfold;
    };
    const std::vector<Case> cases{
        {"timeline", [&](DesktopTaskListModel &m) { m.showTimeline(groups(open, done)); }, false},
        {"timeline, done unfolded", [&](DesktopTaskListModel &m) { m.showTimeline(groups(open, done)); }, true},
        {"timeline after a completion",
         [&](DesktopTaskListModel &m) {
             m.showTimeline(groups(open, done));
             m.showTimeline(groups(openAfter, done), QSet<qint64>{1});
         },
         false},
        {"to-do", [&](DesktopTaskListModel &m) { m.showTodo(open + done); }, false},
        {"to-do, done unfolded", [&](DesktopTaskListModel &m) { m.showTodo(open + done); }, true},
        {"to-do after a completion",
         [&](DesktopTaskListModel &m) {
             m.showTodo(open + done);
             m.showTodo(openAfter + done, QSet<qint64>{1});
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const qint64 id : {1, 2, 3, 4, 99}) {
            DesktopTaskListModel shown;
            c.show(shown);
            if (c.unfold)
                shown.toggleDoneFold();
            DesktopTaskListModel fresh;
            c.show(fresh);
            EXPECT_EQ(shown.statusOf(id, TaskStatus::progress), fresh.statuses().value(id, TaskStatus::progress))
                << "task " << id;
        }
    }
}
