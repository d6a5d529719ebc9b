// Drives the category, department and rule management sheets.
#include "core/categories/category_rule_store.h"
#include "core/db/settings_row.h"
#include "core/rules/work_categories.h"
#include "pages/tasks/task_sheet_fixture.h"
#include "support/qt_test_main.h"
#include "support/shown_as_typed.h"

#include <QRegularExpression>

namespace {

QStringList storedCategories(AppDatabase &db)
{
    return waitFor(db.run([](SqlConnection &c) {
        return categoriesOfRow(readSettingValue(c, QString::fromLatin1(kWorkCategoriesSettingKey)));
    }));
}

qint64 addTask(AppDatabase &db, const QString &category, const std::optional<QString> &department = std::nullopt)
{
    TasksCompanion row = TasksCompanion::insert(QStringLiteral("事项"), TaskSource::other, db.clock().now(),
                                                db.clock().now().addDays(2), TaskStatus::progress, TaskPriority::mid);
    row.category = category;
    row.department = ColumnValue<QString>(department);
    return waitFor(db.taskDao().insertTask(row));
}

}  // namespace

class TaskManageSheetsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void quickSuccessiveAddsAreAllKeptAndPushed()
    {
        TaskSheetScene scene;
        QVERIFY(scene.load(QStringLiteral("pages/tasks/categories/CategoryManageSheet.qml"), {}));
        QTRY_VERIFY(scene.item(QStringLiteral("cat-row-任务")));
        for (const QString &name : {QStringLiteral("接待"), QStringLiteral(" 培训 "), QStringLiteral("调研")}) {
            scene.type(QStringLiteral("cat-add-field"), name);
            scene.click(QStringLiteral("cat-add-btn"));
        }
        QTRY_COMPARE(scene.toasts.size(), 3);
        QCOMPARE(scene.toasts.last(), QStringLiteral("已新增「调研」"));
        QCOMPARE(storedCategories(scene.db).mid(7),
                 (QStringList{QStringLiteral("接待"), QStringLiteral("培训"), QStringLiteral("调研")}));
        QCOMPARE(scene.pushes, QStringList(3, QStringLiteral("work_categories")));
        scene.type(QStringLiteral("cat-add-field"), QStringLiteral("接待"));
        scene.click(QStringLiteral("cat-add-btn"));
        QCOMPARE(scene.toasts.last(), QStringLiteral("「接待」已存在"));
    }

    void removingACategoryMovesItsTasksToTheDefault()
    {
        TaskSheetScene scene;
        const qint64 meeting = addTask(scene.db, QStringLiteral("会议"));
        QVERIFY(scene.load(QStringLiteral("pages/tasks/categories/CategoryManageSheet.qml"), {}));
        QTRY_VERIFY(scene.item(QStringLiteral("cat-row-会议")));
        QCOMPARE(scene.item(QStringLiteral("cat-del-任务"))->opacity(), 0.3);
        scene.click(QStringLiteral("cat-del-会议"));
        QTRY_VERIFY(scene.item(QStringLiteral("cat-remove-ok")));
        QCOMPARE(findShownItem(scene.item(QStringLiteral("cat-remove-ok"))->parentItem()->parentItem(),
                               QStringLiteral("confirmText"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("删除后 1 条任务将归回「任务」，确定删除「会议」？"));
        scene.click(QStringLiteral("cat-remove-ok"));
        QTRY_COMPARE(scene.toasts, QStringList{QStringLiteral("已删除 · 1 条任务归回「任务」")});
        QVERIFY(!storedCategories(scene.db).contains(QStringLiteral("会议")));
        QCOMPARE(waitFor(scene.db.taskDao().getById(meeting))->category(), QStringLiteral("任务"));
    }

    void theLastDepartmentCanBeRemovedAndItsTasksLoseIt()
    {
        TaskSheetScene scene;
        waitFor(scene.db.taskDao().saveDepartments({QStringLiteral("党政办")}));
        const qint64 task = addTask(scene.db, QStringLiteral("任务"), QStringLiteral("党政办"));
        QVERIFY(scene.load(QStringLiteral("pages/tasks/categories/DepartmentManageSheet.qml"), {}));
        QTRY_VERIFY(scene.item(QStringLiteral("dept-row-党政办")));
        scene.click(QStringLiteral("dept-del-党政办"));
        QTRY_VERIFY(scene.item(QStringLiteral("dept-remove-ok")));
        scene.click(QStringLiteral("dept-remove-ok"));
        QTRY_COMPARE(scene.toasts, QStringList{QStringLiteral("已删除 · 1 条任务变为未分科")});
        QTRY_VERIFY(scene.item(QStringLiteral("dept-empty-hint")));
        QCOMPARE(waitFor(scene.db.taskDao().getById(task))->department(), std::nullopt);
        QCOMPARE(scene.pushes, QStringList{QStringLiteral("departments")});
    }

    void rulesAreAddedInOrderAndSwitchedWithoutLosingAChange()
    {
        TaskSheetScene scene;
        QQuickItem *sheet = scene.load(QStringLiteral("pages/tasks/categories/CategoryRulesSheet.qml"), {});
        QVERIFY(sheet);
        QTRY_VERIFY(scene.item(QStringLiteral("cat-rules-empty")));
        scene.click(QStringLiteral("cat-rule-add-btn"));
        QCOMPARE(scene.toasts.last(), QStringLiteral("关键词不能为空"));
        scene.click(QStringLiteral("cat-rule-add-chip-会议"));
        for (const QString &keyword : {QStringLiteral("例会"), QStringLiteral("座谈")}) {
            scene.type(QStringLiteral("cat-rule-add-kw"), keyword);
            scene.click(QStringLiteral("cat-rule-add-btn"));
        }
        QTRY_COMPARE(scene.rules.state().size(), 2);
        const QString firstId = scene.rules.state().first().id;
        scene.click(QStringLiteral("cat-rule-switch-") + firstId);
        scene.click(QStringLiteral("cat-rule-down-") + firstId);
        QTRY_COMPARE(waitFor(getCategoryRulesOnce(scene.db)).size(), 2);
        QTRY_COMPARE(waitFor(getCategoryRulesOnce(scene.db)).last().id, firstId);
        const QList<CategoryRule> stored = waitFor(getCategoryRulesOnce(scene.db));
        QCOMPARE(stored.last().enabled, false);
        QCOMPARE(stored.first().keyword, QStringLiteral("座谈"));
        QVERIFY(scene.toasts.contains(QStringLiteral("已添加「例会 → 会议」")));
        QVERIFY(scene.pushes.isEmpty());
    }

    void aRuleWithMarkupCharactersShowsItsKeywordAndCategoryAsTyped()
    {
        TaskSheetScene scene;
        const QString keyword = QStringLiteral("<b>R&amp;D</b> & <会");
        const QString category = QStringLiteral("<i>研发</i>");
        waitFor(saveCategoryRules(scene.db, {CategoryRule{QStringLiteral("r1"), keyword, category, true}}));
        QQuickItem *sheet = scene.load(QStringLiteral("pages/tasks/categories/CategoryRulesSheet.qml"), {});
        QVERIFY(sheet);
        QTRY_VERIFY(scene.item(QStringLiteral("cat-rule-item-r1")));
        QQuickItem *row = scene.item(QStringLiteral("cat-rule-item-r1"));
        QVERIFY(showsPlainText(row, QStringLiteral("「") + keyword + QStringLiteral("」")));
        QVERIFY(showsPlainText(row, category));
        QCOMPARE(textsReadingAsMarkup(sheet, QStringLiteral("R&amp;D")), QStringList());
        QCOMPARE(textsReadingAsMarkup(sheet, QStringLiteral("<i>研发")), QStringList());
    }
};

LEDRA_QTEST_MAIN(TaskManageSheetsTest)
#include "task_manage_sheets_test.moc"
