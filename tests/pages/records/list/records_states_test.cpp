// The records tab's state classes over a real container on a temporary database: the chips
// and the timeline of the record categories, the category sheet's changes with their one
// transaction and their push, and the tab's mode.
#include "records_fixture.h"
#include "support/utf8_text.h"

#include "core/custom_fields/task_field_store.h"
#include "pages/records/list/records_category_sheet_state.h"
#include "pages/records/list/records_page_state.h"
#include "pages/records/list/records_view_state.h"
#include "providers/records_notifiers.h"
#include "support/qt_printers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QStringList kBuiltins{u8("任务"), u8("会议"), u8("公文"), u8("外出"), u8("用章"), u8("物资"), u8("日程")};

QList<std::pair<QString, int>> chipsOf(const RecordsViewState &view)
{
    QList<std::pair<QString, int>> chips;
    for (const QVariant &chip : view.chips()) {
        const QVariantMap map = chip.toMap();
        chips.append({map.value(QStringLiteral("label")).toString(), map.value(QStringLiteral("count")).toInt()});
    }
    return chips;
}

QStringList rowNames(const RecordsCategorySheetState &sheet)
{
    QStringList names;
    for (const QVariant &row : sheet.rows())
        names << row.toMap().value(QStringLiteral("name")).toString();
    return names;
}

QVariantMap rowOf(const RecordsCategorySheetState &sheet, const QString &name)
{
    for (const QVariant &row : sheet.rows()) {
        if (row.toMap().value(QStringLiteral("name")).toString() == name)
            return row.toMap();
    }
    return {};
}

QList<qint64> rowIds(RecordsViewState &view)
{
    QList<qint64> ids;
    for (const TimelineLine &line : view.groups()->lines()) {
        if (!line.head)
            ids << line.item.id();
    }
    return ids;
}

// A container with its records view and category sheet, the sheet's toasts noted.
struct Records : RecordsFixture
{
    RecordsViewState view;
    RecordsCategorySheetState sheet;
    QStringList toasts;

    void attach()
    {
        QObject::connect(&sheet, &RecordsCategorySheetState::toastRequested, &sheet,
                         [this](const QString &message, const QString &) { toasts << message; });
        ASSERT_TRUE(settle());
        view.attach(*container);
        sheet.attach(*container);
        drainEvents();
    }

    // Waits until the view shows the categories as labels.
    bool chipsAre(const QStringList &labels)
    {
        return spinUntil([&] {
            QStringList shown;
            for (const auto &[label, count] : chipsOf(view))
                shown << label;
            return shown == labels;
        });
    }
};

}  // namespace

TEST(RecordsView, ChipsAreTheRecordCategoriesOfTheStoredListWithTheirTaskCounts)
{
    const struct
    {
        const char *what;
        QStringList stored;
        QList<std::pair<QString, int>> chips;
    } cases[] = {
        {"a custom category after the one record built-in",
         {u8("任务"), u8("会议"), u8("日程"), u8("接待")},
         {{u8("会议"), 2}, {u8("接待"), 1}}},
        {"only 任务 and 日程: the five defaults",
         {u8("任务"), u8("日程")},
         {{u8("会议"), 2}, {u8("外出"), 1}, {u8("用章"), 0}, {u8("物资"), 0}, {u8("公文"), 0}}},
    };
    for (const auto &c : cases) {
        Records r;
        r.saveCategories(c.stored);
        r.addTask(u8("周例会"), u8(" 会议 "), kRecordsNow.addDays(1));
        r.addTask(u8("党组会"), u8("会议"), kRecordsNow.addDays(2));
        r.addTask(u8("接待市局"), u8("接待"), kRecordsNow.addDays(2));
        r.addTask(u8("下乡调研"), u8("外出"), kRecordsNow.addDays(2));
        r.addTask(u8("督办"), u8("任务"), kRecordsNow.addDays(2));
        r.attach();
        EXPECT_EQ(chipsOf(r.view), c.chips) << c.what;
        EXPECT_EQ(r.view.selectedIndex(), 0) << c.what;
        EXPECT_EQ(r.view.category(), u8("会议")) << c.what;
    }
}

TEST(RecordsView, TheTimelineListsTheSelectedCategoryAndRowsEndInTheirFirstField)
{
    Records r;
    const qint64 meeting = r.addTask(u8("周例会"), u8(" 会议 "), kRecordsNow.addDays(1));
    const qint64 plain = r.addTask(u8("党组会"), u8("会议"), kRecordsNow.addDays(2));
    const qint64 trip = r.addTask(u8("下乡调研"), u8("外出"), kRecordsNow.addDays(2));
    waitFor(saveTaskCustomFields(r.db, QString::number(meeting),
                                 TaskFieldValues{{u8("会议地点"), u8("三楼")}, {u8("参会人员"), u8("全体")}}));
    r.attach();

    ASSERT_TRUE(spinUntil([&] { return rowIds(r.view).size() == 2; }));
    EXPECT_FALSE(r.view.empty());
    // The stored field values arrive after the view is made.
    ASSERT_TRUE(spinUntil([&] {
        for (const TimelineLine &line : r.view.groups()->lines()) {
            if (!line.head && line.item.id() == meeting && !line.item.parts().isEmpty()
                && line.item.parts().last() == SubPart{.text = u8(" · 参会人员：全体"), .emphasis = true, .color = {}})
                return true;
        }
        return false;
    }));
    for (const TimelineLine &line : r.view.groups()->lines()) {
        if (!line.head && line.item.id() == plain) {
            for (const SubPart &part : line.item.parts())
                EXPECT_FALSE(part.text.contains(u8("：")));
        }
    }

    r.view.selectCategory(1);
    ASSERT_TRUE(spinUntil([&] { return r.view.category() == u8("外出"); }));
    ASSERT_TRUE(spinUntil([&] { return rowIds(r.view) == QList<qint64>{trip}; }));
    EXPECT_EQ(r.container->records().recordsCategoryProvider()->value(), 1);

    // A category without tasks: the empty state's texts.
    r.view.selectCategory(2);
    ASSERT_TRUE(spinUntil([&] { return r.view.empty(); }));
    EXPECT_EQ(r.view.emptyTitle(), u8("用章 · 暂无记录"));
    EXPECT_EQ(r.view.emptyHint(), u8("点右上「＋新建」登记第一条用章记录"));
    // Beyond the list: clamped.
    EXPECT_EQ(r.container->records().recordsCategoryProvider()->set(40), 4);
    EXPECT_EQ(r.container->records().recordsCategoryProvider()->set(-2), 0);
}

TEST(RecordsCategorySheet, DeletingTheSelectedLastCategorySelectsTheNewLastChip)
{
    Records r;
    r.saveCategories(kBuiltins + QStringList{u8("接待"), u8("来访")});
    r.addTask(u8("接待市局"), u8("接待"), kRecordsNow.addDays(2));
    r.attach();
    ASSERT_TRUE(r.chipsAre({u8("会议"), u8("外出"), u8("用章"), u8("物资"), u8("公文"), u8("接待"), u8("来访")}));
    r.view.selectCategory(6);
    ASSERT_TRUE(spinUntil([&] { return r.view.category() == u8("来访"); }));
    EXPECT_TRUE(rowOf(r.sheet, u8("来访")).value(QStringLiteral("deletable")).toBool());

    QSignalSpy asked(&r.sheet, &RecordsCategorySheetState::removalQuestion);
    r.sheet.tapDelete(u8("来访"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][1].toString(), u8("删除类目"));
    EXPECT_EQ(asked[0][2].toString(), u8("确定删除类目「来访」？"));

    r.sheet.remove(u8("来访"));
    EXPECT_TRUE(r.sheet.busy());
    ASSERT_TRUE(spinUntil([&] { return !r.sheet.busy(); }));
    EXPECT_EQ(r.toasts, QStringList{u8("已删除「来访」")});
    EXPECT_EQ(r.pushedKeys, QStringList{QStringLiteral("work_categories")});
    EXPECT_EQ(r.storedCategories(), kBuiltins + QStringList{u8("接待")});
    ASSERT_TRUE(spinUntil([&] { return r.view.category() == u8("接待"); }));
    EXPECT_EQ(r.view.selectedIndex(), 5);
    EXPECT_EQ(rowIds(r.view).size(), 1);
    EXPECT_EQ(rowNames(r.sheet), kBuiltins + QStringList{u8("接待")});
}

TEST(RecordsCategorySheet, ACategoryWithTasksOrTheDefaultOneOnlyGetsItsRefusal)
{
    Records r;
    r.addTask(u8("周例会"), u8(" 会议 "), kRecordsNow.addDays(1));
    r.addTask(u8("党组会"), u8("会议"), kRecordsNow.addDays(2));
    r.attach();
    QSignalSpy asked(&r.sheet, &RecordsCategorySheetState::removalQuestion);
    const QVariantMap meeting = rowOf(r.sheet, u8("会议"));
    EXPECT_EQ(meeting.value(QStringLiteral("countText")).toString(), u8("2 条"));
    EXPECT_FALSE(meeting.value(QStringLiteral("deletable")).toBool());
    EXPECT_FALSE(rowOf(r.sheet, u8("任务")).value(QStringLiteral("deletable")).toBool());
    EXPECT_TRUE(rowOf(r.sheet, u8("日程")).value(QStringLiteral("deletable")).toBool());

    r.sheet.tapDelete(u8("会议"));
    r.sheet.tapDelete(u8("任务"));
    // Removing after the question does not get past tasks that came meanwhile either.
    r.sheet.remove(u8("会议"));
    EXPECT_EQ(asked.size(), 0);
    EXPECT_EQ(r.toasts, (QStringList{u8("「会议」下有 2 条任务，暂不可删除"), u8("「任务」为默认类目，不可删除"),
                                     u8("「会议」下有 2 条任务，暂不可删除")}));
    drainEvents();
    EXPECT_TRUE(r.pushedKeys.isEmpty());
    EXPECT_EQ(r.storedCategories(), kBuiltins);

    // 任务 can be opened for renaming; the rule refuses it.
    EXPECT_FALSE(r.sheet.rename(u8("任务"), u8("杂项")));
    EXPECT_EQ(r.toasts.last(), u8("「任务」为默认类目，不可改名"));
}

TEST(RecordsCategorySheet, RenamingMovesTheTasksAndTheRenamedChipFollowsTheDefaults)
{
    Records r;
    const qint64 live = r.addTask(u8("党组会"), u8("会议"), kRecordsNow.addDays(2));
    const qint64 binned = r.addTask(u8("旧会"), u8("会议"), kRecordsNow.addDays(2));
    waitFor(r.db.taskDao().softDeleteTask(binned));
    r.attach();

    ASSERT_TRUE(r.sheet.rename(u8("会议"), u8(" 例会 ")));
    ASSERT_TRUE(spinUntil([&] { return !r.pushedKeys.isEmpty(); }));
    EXPECT_EQ(r.toasts, QStringList{u8("「会议」已改为「例会」")});
    EXPECT_EQ(r.pushedKeys, QStringList{QStringLiteral("work_categories")});
    EXPECT_EQ(r.storedCategories(),
              (QStringList{u8("任务"), u8("例会"), u8("公文"), u8("外出"), u8("用章"), u8("物资"), u8("日程")}));
    for (qint64 id : {live, binned})
        EXPECT_EQ(waitFor(r.db.taskDao().getById(id))->category(), u8("例会"));
    ASSERT_TRUE(r.chipsAre({u8("外出"), u8("用章"), u8("物资"), u8("公文"), u8("例会")}));
    const std::pair<QString, int> renamedChip{u8("例会"), 1};
    EXPECT_EQ(chipsOf(r.view).last(), renamedChip);
}

TEST(RecordsCategorySheet, AddingValidatesAppendsAndPushes)
{
    Records r;
    r.attach();
    ASSERT_TRUE(r.sheet.add(u8("  接待 ")));
    // The sheet shows the new row at once.
    EXPECT_EQ(rowNames(r.sheet), kBuiltins + QStringList{u8("接待")});
    ASSERT_TRUE(spinUntil([&] { return !r.pushedKeys.isEmpty(); }));
    EXPECT_EQ(r.toasts, QStringList{u8("已新增「接待」，已进记录页类目")});
    EXPECT_EQ(r.storedCategories(), kBuiltins + QStringList{u8("接待")});
    ASSERT_TRUE(r.chipsAre({u8("会议"), u8("外出"), u8("用章"), u8("物资"), u8("公文"), u8("接待")}));

    // Quick successive changes each start from the list the one before left.
    ASSERT_TRUE(r.sheet.add(u8("来访")));
    ASSERT_TRUE(r.sheet.add(u8("培训")));
    ASSERT_TRUE(spinUntil([&] { return r.pushedKeys.size() == 3; }));
    EXPECT_EQ(r.storedCategories(), (kBuiltins + QStringList{u8("接待"), u8("来访"), u8("培训")}));

    EXPECT_FALSE(r.sheet.add(u8("接待")));
    EXPECT_FALSE(r.sheet.add(u8("   ")));
    EXPECT_EQ(r.toasts.size(), 5);
    drainEvents();
    EXPECT_EQ(r.pushedKeys.size(), 3);
}

TEST(RecordsCategorySheet, AChangeIsStoredAndPushedAlsoWhenTheSheetClosedBeforeItsWriteEnded)
{
    RecordsFixture f;
    ASSERT_TRUE(f.settle());
    auto sheet = std::make_unique<RecordsCategorySheetState>();
    sheet->attach(*f.container);
    ASSERT_TRUE(sheet->add(u8("接待")));
    sheet.reset();
    ASSERT_TRUE(spinUntil([&] { return !f.pushedKeys.isEmpty(); }));
    EXPECT_EQ(f.pushedKeys, QStringList{QStringLiteral("work_categories")});
    EXPECT_EQ(f.storedCategories(), kBuiltins + QStringList{u8("接待")});
}

TEST(RecordsCategorySheet, AFailedChangeClearsBusySaysSoAndLeavesTheListAndTheTasksAsTheyWere)
{
    Records r;
    r.saveCategories(kBuiltins + QStringList{u8("来访")});
    const qint64 meeting = r.addTask(u8("党组会"), u8("会议"), kRecordsNow.addDays(2));
    r.attach();
    // The tasks refuse to change: a rename must leave the list as it was too.
    waitFor(r.db.run([](SqlConnection &c) {
        c.execute(
            QStringLiteral("CREATE TRIGGER refuse_tasks BEFORE UPDATE ON tasks BEGIN SELECT RAISE(ABORT, 'no'); END"));
    }));
    ASSERT_TRUE(r.sheet.rename(u8("会议"), u8("例会")));
    ASSERT_TRUE(spinUntil([&] { return !r.toasts.isEmpty(); }));
    EXPECT_EQ(r.toasts, QStringList{u8("类目保存失败，请重试")});
    EXPECT_EQ(r.storedCategories(), kBuiltins + QStringList{u8("来访")});
    EXPECT_EQ(waitFor(r.db.taskDao().getById(meeting))->category(), u8("会议"));
    EXPECT_EQ(rowNames(r.sheet), kBuiltins + QStringList{u8("来访")});

    // The settings row refuses too: a removal ends with busy cleared.
    waitFor(r.db.run([](SqlConnection &c) {
        c.execute(QStringLiteral(
            "CREATE TRIGGER refuse_insert BEFORE INSERT ON app_settings BEGIN SELECT RAISE(ABORT, 'no'); END"));
        c.execute(QStringLiteral(
            "CREATE TRIGGER refuse_update BEFORE UPDATE ON app_settings BEGIN SELECT RAISE(ABORT, 'no'); END"));
    }));
    r.sheet.remove(u8("来访"));
    EXPECT_TRUE(r.sheet.busy());
    ASSERT_TRUE(spinUntil([&] { return !r.sheet.busy(); }));
    EXPECT_EQ(r.toasts.last(), u8("类目保存失败，请重试"));
    EXPECT_EQ(r.storedCategories(), kBuiltins + QStringList{u8("来访")});
    EXPECT_EQ(rowNames(r.sheet), kBuiltins + QStringList{u8("来访")});
    drainEvents();
    EXPECT_TRUE(r.pushedKeys.isEmpty());
}

TEST(RecordsPage, TheModeStartsAtTasksAndTheSubtitleFollowsIt)
{
    RecordsFixture f;
    RecordsPageState page;
    page.attach(*f.container);
    QSignalSpy changes(&page, &RecordsPageState::changed);
    EXPECT_EQ(page.mode(), QStringLiteral("tasks"));
    EXPECT_EQ(page.subtitle(), u8("会议 · 外出 · 用章 · 物资 · 公文 · 专项事务一本账"));

    page.setMode(QStringLiteral("files"));
    EXPECT_EQ(f.container->records().recordsModeProvider()->value(), RecordsMode::files);
    EXPECT_EQ(page.subtitle(), u8("资料库 · 文件夹 · 到期办理 · 常用文件 · 录音仅存本机"));
    EXPECT_EQ(changes.size(), 1);
    // The mode already shown: nothing changes.
    page.setMode(QStringLiteral("files"));
    EXPECT_EQ(changes.size(), 1);
    // A second page (the tab made again) finds the mode kept.
    RecordsPageState again;
    again.attach(*f.container);
    EXPECT_EQ(again.mode(), QStringLiteral("files"));
    page.setMode(QStringLiteral("whatever"));
    EXPECT_EQ(again.mode(), QStringLiteral("tasks"));
}
