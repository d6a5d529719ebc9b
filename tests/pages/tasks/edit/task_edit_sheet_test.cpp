// Drives the real task edit sheet: typing, the save button, Enter, rules and held files.
#include "core/categories/category_rule_store.h"
#include "core/custom_fields/task_field_store.h"
#include "core/custom_fields/task_fields.h"
#include "pages/tasks/edit/task_edit_sheet_state.h"
#include "pages/tasks/task_sheet_fixture.h"
#include "support/qt_test_main.h"
#include "support/screens_dir.h"
#include "support/shown_as_typed.h"
#include "support/typed_keys.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// A Wednesday in the middle of December.
const QDateTime kDecemberSheetNow(QDate(2026, 12, 16), QTime(10, 0));

TaskEditSheetState *formOf(QQuickItem *sheet)
{
    return sheet->property("form").value<TaskEditSheetState *>();
}

std::vector<Task> tasksIn(AppDatabase &db)
{
    return waitFor(db.taskDao().getAllTasks());
}

}  // namespace

class TaskEditSheetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Theme::applyApplicationFont();
        QVERIFY(QDir().mkpath(screensDir()));
    }

    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void aBlankNameIsRefusedAndNothingIsWritten()
    {
        TaskSheetScene scene;
        QQuickItem *sheet =
            scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {{QStringLiteral("minimal"), true}});
        QVERIFY(sheet);
        scene.type(QStringLiteral("task-edit-title-field"), QStringLiteral("   "));
        scene.click(QStringLiteral("task-edit-save"));
        QCOMPARE(scene.toasts, QStringList{QStringLiteral("请填写任务名称")});
        QVERIFY(sheet->isVisible());
        QVERIFY(!formOf(sheet)->saving());
        QVERIFY(tasksIn(scene.db).empty());
    }

    void enterTwiceInTheTitleCreatesOneTaskWithTheDefaults()
    {
        TaskSheetScene scene;
        QQuickItem *sheet =
            scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {{QStringLiteral("minimal"), true}});
        QVERIFY(sheet);
        QCOMPARE(scene.item(QStringLiteral("task-edit-save-label"))->property("text").toString(),
                 QStringLiteral("登记"));
        scene.type(QStringLiteral("task-edit-title-field"), QStringLiteral("报送季度材料"));
        QTest::keyClick(&scene.window, Qt::Key_Return);
        QTest::keyClick(&scene.window, Qt::Key_Return);
        QTRY_VERIFY(!sheet->isVisible());
        QCOMPARE(scene.toasts, QStringList{QStringLiteral("任务已创建")});
        const std::vector<Task> tasks = tasksIn(scene.db);
        QCOMPARE(tasks.size(), size_t(1));
        QCOMPARE(tasks[0].name(), QStringLiteral("报送季度材料"));
        QCOMPARE(tasks[0].category(), QStringLiteral("任务"));
        QCOMPARE(tasks[0].status(), TaskStatus::progress);
        // Created at 23:30 on 1 March: due at the end of 3 March.
        QCOMPARE(tasks[0].deadline(), QDateTime(QDate(2026, 3, 3), QTime(23, 59, 59)));
    }

    void enterInTheNameEndsTheTypingWithoutALineBreakOrASave()
    {
        TaskSheetScene scene;
        QQuickItem *sheet = scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {});
        QVERIFY(sheet);
        TaskEditSheetState *form = formOf(sheet);
        scene.type(QStringLiteral("task-edit-name-field"), QStringLiteral("走访"));
        QQuickItem *editor =
            findShownItem(scene.item(QStringLiteral("task-edit-name-field")), QStringLiteral("formTextEditor"));
        QVERIFY(editor->hasActiveFocus());
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            editor->forceActiveFocus();
            QTest::keyClick(&scene.window, key);
            QCOMPARE(form->name(), QStringLiteral("走访"));
            QVERIFY(!editor->hasActiveFocus());
        }
        // A pasted line break becomes a space: the name stays on one line.
        scene.type(QStringLiteral("task-edit-name-field"), QStringLiteral("企业\n三家"));
        QCOMPARE(form->name(), QStringLiteral("走访企业 三家"));
        // The sheet stays and saves nothing: a time in which a save would have begun.
        QTest::qWait(50);
        QVERIFY(sheet->isVisible());
        QVERIFY(tasksIn(scene.db).empty());
    }

    void addingADescriptionPutsTheTypingIntoIt()
    {
        TaskSheetScene scene;
        QQuickItem *sheet =
            scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {{QStringLiteral("minimal"), true}});
        QVERIFY(sheet);
        scene.type(QStringLiteral("task-edit-title-field"), QStringLiteral("报送材料"));
        scene.click(QStringLiteral("task-edit-remark-toggle"));
        QTRY_VERIFY(scene.item(QStringLiteral("task-edit-remark-field")));
        for (const char key : {'Q', '3'})
            QTest::keyClick(&scene.window, key);
        QCOMPARE(formOf(sheet)->remark(), QStringLiteral("Q3"));
        QCOMPARE(formOf(sheet)->name(), QStringLiteral("报送材料"));
    }

    // However many sub-tasks make the form scroll, "登记" stays on screen and saves them all.
    void theSaveButtonStaysInSightWhileSubtasksAreAdded()
    {
        TaskSheetScene scene(400, 700);
        QQuickItem *sheet =
            scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {{QStringLiteral("minimal"), true}});
        QVERIFY(sheet);
        scene.type(QStringLiteral("task-edit-title-field"), QStringLiteral("筹备年会"));
        scene.click(QStringLiteral("task-edit-more-toggle"));
        QTRY_VERIFY(scene.item(QStringLiteral("task-edit-subtask-toggle")));
        QVERIFY(scene.waitStill());  // the more panel's opening animation
        scene.click(QStringLiteral("task-edit-subtask-toggle"));
        QTRY_VERIFY(scene.item(QStringLiteral("task-edit-subtask-field")));
        for (int i = 1; i <= 14; ++i) {
            scene.type(QStringLiteral("task-edit-subtask-field"), QStringLiteral("子项%1").arg(i));
            QTest::keyClick(&scene.window, Qt::Key_Return);
        }
        QTRY_COMPARE(formOf(sheet)->checklistLines().size(), 14);
        QQuickItem *scroll = findItem(sheet, QStringLiteral("task-edit-scroll"));
        QVERIFY(scroll->property("contentHeight").toReal() > scroll->height());
        QQuickItem *save = scene.item(QStringLiteral("task-edit-save"));
        QVERIFY(save);
        const QRectF shown = save->mapRectToScene(QRectF(0, 0, save->width(), save->height()));
        QVERIFY2(QRectF(0, 0, 400, 700).contains(shown),
                 qPrintable(QStringLiteral("%1,%2").arg(shown.y()).arg(shown.bottom())));
        QCOMPARE(scene.item(QStringLiteral("task-edit-save-label"))->property("text").toString(),
                 QStringLiteral("登记"));
        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, shown.center().toPoint());
        QTRY_VERIFY(!sheet->isVisible());
        const std::vector<Task> tasks = tasksIn(scene.db);
        QCOMPARE(tasks.size(), size_t(1));
        QVERIFY(tasks[0].checklist().value_or(QString()).contains(QStringLiteral("子项14")));
    }

    // Each field of each category keeps every key typed into it, one at a time, with its focus
    // and caret, and the save stores what was typed.
    void everyCategoryFieldKeepsEachKeyTypedIntoIt_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("typed");
        QTest::newRow("会议") << QStringLiteral("会议")
                              << QStringList{QStringLiteral("Li Lei、王芳"), QStringLiteral("3楼 301")};
        QTest::newRow("外出") << QStringLiteral("外出")
                              << QStringList{QStringLiteral("Hefei 合肥"), QStringLiteral("abc")};
        QTest::newRow("用章") << QStringLiteral("用章") << QStringList{QStringLiteral("公章"), QStringLiteral("12")};
        QTest::newRow("物资") << QStringLiteral("物资") << QStringList{QStringLiteral("A4 纸"), QStringLiteral("30")};
        QTest::newRow("公文") << QStringLiteral("公文")
                              << QStringList{QStringLiteral("abc-15"), QStringLiteral("2026-12-15")};
        QTest::newRow("文件收发") << QStringLiteral("文件收发")
                                  << QStringList{QStringLiteral("办〔2026〕7号"), QStringLiteral("市财政局")};
    }

    void everyCategoryFieldKeepsEachKeyTypedIntoIt()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, typed);
        TaskSheetScene scene(420, 860);
        QQuickItem *sheet = scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"),
                                       {{QStringLiteral("initialCategory"), category}});
        QVERIFY(sheet);
        scene.type(QStringLiteral("task-edit-name-field"), QStringLiteral("登记") + category);
        const QStringList labels = taskFieldKeysFor(category);
        QCOMPARE(labels.size(), typed.size());
        for (int i = 0; i < labels.size(); ++i) {
            const QString field = QStringLiteral("task-edit-field-") + labels[i];
            scene.click(field);
            QQuickItem *editor = findShownItem(scene.item(field), QStringLiteral("formTextEditor"));
            QTRY_VERIFY2(editor && editor->hasActiveFocus(), qPrintable(field));
            QVERIFY2(typeKeyByKey(scene.window, typed[i]), qPrintable(field));
            QCOMPARE(editor->property("text").toString(), typed[i]);
            QCOMPARE(editor->property("cursorPosition").toInt(), int(typed[i].size()));
        }
        scene.click(QStringLiteral("task-edit-save"));
        QTRY_VERIFY(!sheet->isVisible());
        const std::vector<Task> tasks = tasksIn(scene.db);
        QCOMPARE(tasks.size(), size_t(1));
        const TaskFieldValues stored = waitFor(getTaskFieldsOnce(scene.db)).value(QString::number(tasks[0].id()));
        for (int i = 0; i < labels.size(); ++i)
            QCOMPARE(stored.value(labels[i]), typed[i]);
    }

    // Enter in a new task's sub-task input puts the sub-task in the list above it; the input
    // stays in sight, with the focus, however many are added, on a phone and on a desktop.
    void theSubtaskInputStaysInSightAsEnterAddsRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("420x860") << 420 << 860;
        QTest::newRow("1440x900") << 1440 << 900;
    }

    void theSubtaskInputStaysInSightAsEnterAddsRows()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        TaskSheetScene scene(width, height);
        QQuickItem *sheet =
            scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {{QStringLiteral("minimal"), true}});
        QVERIFY(sheet);
        scene.type(QStringLiteral("task-edit-title-field"), QStringLiteral("筹备年会"));
        scene.click(QStringLiteral("task-edit-more-toggle"));
        QQuickItem *holder = findItem(sheet, QStringLiteral("task-edit-more-holder"));
        QQuickItem *panel = findItem(sheet, QStringLiteral("task-edit-more-panel"));
        QTRY_VERIFY(panel->implicitHeight() > 0 && holder->height() == panel->implicitHeight());
        scene.click(QStringLiteral("task-edit-subtask-toggle"));
        QTRY_VERIFY(scene.item(QStringLiteral("task-edit-subtask-field")));
        QQuickItem *field = scene.item(QStringLiteral("task-edit-subtask-field"));
        QQuickItem *editor = findShownItem(field, QStringLiteral("formTextEditor"));
        QTRY_VERIFY(editor->hasActiveFocus());
        for (int i = 1; i <= 16; ++i) {
            QVERIFY(typeKeyByKey(scene.window, QStringLiteral("item %1").arg(i)));
            QTest::keyClick(&scene.window, Qt::Key_Return);
            QCOMPARE(formOf(sheet)->checklistLines().size(), i);
            QVERIFY(editor->hasActiveFocus());
            QCOMPARE(editor->property("text").toString(), QString());
            QTRY_VERIFY2(shownWhole(field), qPrintable(QStringLiteral("after %1 rows").arg(i)));
        }
        QQuickItem *scroll = findItem(sheet, QStringLiteral("task-edit-scroll"));
        QVERIFY(scroll->property("contentHeight").toReal() > scroll->height());
        QVERIFY(scene.window.grabWindow().save(
            screensDir()
            + QStringLiteral("/task-edit-subtasks-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
    }

    void aNameWithMarkupCharactersIsKeptAndShownAsTyped()
    {
        TaskSheetScene scene;
        QQuickItem *sheet =
            scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {{QStringLiteral("minimal"), true}});
        QVERIFY(sheet);
        const QString name = QStringLiteral("<b>周报</b> &amp; 材料");
        scene.type(QStringLiteral("task-edit-title-field"), name);
        QCOMPARE(textsReadingAsMarkup(sheet, QStringLiteral("<b>周报")), QStringList());
        scene.click(QStringLiteral("task-edit-save"));
        QTRY_VERIFY(!sheet->isVisible());
        QCOMPARE(tasksIn(scene.db).at(0).name(), name);
    }

    void aRuleFilesANewTaskUnderItsCategoryAndTheToastNamesIt()
    {
        TaskSheetScene scene;
        waitFor(saveCategoryRules(
            scene.db, {CategoryRule{QStringLiteral("r1"), QStringLiteral("会"), QStringLiteral("已删类目"), true},
                       CategoryRule{QStringLiteral("r2"), QStringLiteral("例会"), QStringLiteral("会议"), true}}));
        QQuickItem *sheet =
            scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {{QStringLiteral("minimal"), true}});
        QVERIFY(sheet);
        QTRY_COMPARE(scene.rules.state().size(), 2);
        scene.type(QStringLiteral("task-edit-title-field"), QStringLiteral("周一例会纪要"));
        scene.click(QStringLiteral("task-edit-save"));
        QTRY_VERIFY(!sheet->isVisible());
        QCOMPARE(scene.toasts, QStringList{QStringLiteral("任务已创建 · 按规则归入「会议」")});
        QCOMPARE(tasksIn(scene.db).at(0).category(), QStringLiteral("会议"));
    }

    void aCategoryChosenByHandIsNeverReplacedByARule()
    {
        TaskSheetScene scene;
        waitFor(saveCategoryRules(
            scene.db, {CategoryRule{QStringLiteral("r1"), QStringLiteral("例会"), QStringLiteral("会议"), true}}));
        QQuickItem *sheet = scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {});
        QVERIFY(sheet);
        QTRY_COMPARE(scene.rules.state().size(), 1);
        scene.type(QStringLiteral("task-edit-name-field"), QStringLiteral("例会场地"));
        scene.click(QStringLiteral("task-edit-cat-chip-外出"));
        QCOMPARE(formOf(sheet)->category(), QStringLiteral("外出"));
        QVERIFY(scene.item(QStringLiteral("task-edit-outdoor-add")));
        scene.click(QStringLiteral("task-edit-save"));
        QTRY_VERIFY(!sheet->isVisible());
        QCOMPARE(scene.toasts, QStringList{QStringLiteral("任务已创建")});
        QCOMPARE(tasksIn(scene.db).at(0).category(), QStringLiteral("外出"));
    }

    void closingADirtyFormAsksAndDiscardingDeletesTheHeldPhoto()
    {
        TaskSheetScene scene;
        scene.files.next = PickedFile{QStringLiteral("现场.jpg"), jpegBytes()};
        QQuickItem *sheet = scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"),
                                       {{QStringLiteral("initialCategory"), QStringLiteral("外出")}});
        QVERIFY(sheet);
        TaskEditSheetState *form = formOf(sheet);
        QVERIFY(!form->isDirty());
        scene.click(QStringLiteral("task-edit-outdoor-add"));
        QTRY_COMPARE(form->stagedOutdoorPhotos().size(), 1);
        const QString copy = form->stagedOutdoorPhotos().first().path;
        QVERIFY(QFile::exists(copy));
        QTRY_VERIFY(scene.item(QStringLiteral("outdoor-staged-thumb-0")));

        scene.click(QStringLiteral("task-edit-close"));
        QVERIFY(scene.item(QStringLiteral("unsaved-form-dialog")));
        QCOMPARE(findShownItem(scene.item(QStringLiteral("unsaved-form-dialog")), QStringLiteral("confirmTitle"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("内容尚未保存"));
        scene.click(QStringLiteral("unsaved-form-stay"));
        QVERIFY(sheet->isVisible());
        QVERIFY(QFile::exists(copy));

        scene.click(QStringLiteral("task-edit-close"));
        scene.click(QStringLiteral("unsaved-form-discard"));
        QVERIFY(!sheet->isVisible());
        QVERIFY(!QFile::exists(copy));
        QVERIFY(tasksIn(scene.db).empty());
    }

    // A write that fails midway is reported, the button comes back, and saving again
    // finishes the same task instead of creating a second one.
    void aFailedWriteCanBeRetriedWithoutASecondTask()
    {
        TaskSheetScene scene;
        scene.files.next = PickedFile{QStringLiteral("现场.jpg"), jpegBytes()};
        QQuickItem *sheet = scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"),
                                       {{QStringLiteral("initialCategory"), QStringLiteral("外出")}});
        QVERIFY(sheet);
        TaskEditSheetState *form = formOf(sheet);
        scene.click(QStringLiteral("task-edit-outdoor-add"));
        QTRY_COMPARE(form->stagedOutdoorPhotos().size(), 1);
        scene.type(QStringLiteral("task-edit-name-field"), QStringLiteral("走访企业"));
        waitFor(scene.db.run([](SqlConnection &c) {
            c.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON attachments "
                                     "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
        }));
        scene.click(QStringLiteral("task-edit-save"));
        QTRY_COMPARE(scene.toasts.size(), 1);
        QVERIFY(scene.toasts.first().startsWith(QStringLiteral("保存失败：")));
        QVERIFY(!form->saving());
        QVERIFY(sheet->isVisible());
        QCOMPARE(tasksIn(scene.db).size(), size_t(1));

        waitFor(scene.db.run([](SqlConnection &c) { c.execute(QStringLiteral("DROP TRIGGER refuse")); }));
        scene.click(QStringLiteral("task-edit-save"));
        QTRY_VERIFY(!sheet->isVisible());
        QCOMPARE(scene.toasts.last(), QStringLiteral("任务已创建 · 已存 1 张现场照片 · 已归集知识库"));
        const std::vector<Task> tasks = tasksIn(scene.db);
        QCOMPARE(tasks.size(), size_t(1));
        const auto attachments = waitFor(scene.db.taskDao().getTaskAttachments(tasks[0].id()));
        QCOMPARE(attachments.size(), size_t(1));
        QTRY_COMPARE(scene.upload.offered, QList<qint64>{attachments[0].id()});
    }

    // The edit writes only its own columns on the row as it is now.
    void anEditKeepsAWorkSummaryThatArrivedWhileTheSheetWasOpen()
    {
        TaskSheetScene scene;
        TasksCompanion row =
            TasksCompanion::insert(QStringLiteral("旧名"), TaskSource::other, scene.clock.now(),
                                   scene.clock.now().addDays(3), TaskStatus::progress, TaskPriority::mid);
        const qint64 id = waitFor(scene.db.taskDao().insertTask(row));
        QQuickItem *sheet = scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"),
                                       {{QStringLiteral("taskId"), double(id)}, {QStringLiteral("minimal"), true}});
        QVERIFY(sheet);
        TaskEditSheetState *form = formOf(sheet);
        QTRY_VERIFY2(form->ready(),
                     qPrintable(QStringLiteral("edit %1 name %2").arg(form->isEdit()).arg(form->name())));
        QVERIFY(!form->minimal());
        QCOMPARE(scene.item(QStringLiteral("task-edit-save-label"))->property("text").toString(),
                 QStringLiteral("保存修改"));
        waitFor(scene.db.taskDao().saveWorkSummary(id, QStringLiteral("同步来的小结")));
        form->setName(QStringLiteral("新名"));
        scene.click(QStringLiteral("task-edit-save"));
        QTRY_VERIFY(!sheet->isVisible());
        QCOMPARE(scene.toasts, QStringList{QStringLiteral("任务已更新")});
        const Task stored = *waitFor(scene.db.taskDao().getById(id));
        QCOMPARE(stored.name(), QStringLiteral("新名"));
        QCOMPARE(stored.workSummary(), QStringLiteral("同步来的小结"));
    }

    void droppedFilesAreScreenedAndImportedOnSave()
    {
        TaskSheetScene scene;
        QQuickItem *sheet = scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {});
        QVERIFY(sheet);
        TaskEditSheetState *form = formOf(sheet);
        form->stageExternalFiles({ExternalDroppedFile(QStringLiteral("a.exe"), QByteArray("x")),
                                  ExternalDroppedFile::unread(QStringLiteral("big.pdf"), 30'000'000)});
        QCOMPARE(scene.toasts.last(), QStringLiteral("未添加附件 · 类型不支持 1 个、超 20MB 1 个"));
        QVERIFY(!form->isDirty());
        QList<ExternalDroppedFile> seven;
        for (int i = 0; i < 7; ++i)
            seven.append(ExternalDroppedFile(QStringLiteral("f%1.txt").arg(i), QByteArray("text")));
        form->stageExternalFiles(seven);
        QCOMPARE(scene.toasts.last(), QStringLiteral("已添加 5 个待挂附件 · 跳过：超单批上限 2 个"));
        QVERIFY(form->isDirty());
        QVERIFY(scene.item(QStringLiteral("task-edit-held-4")));
        scene.type(QStringLiteral("task-edit-name-field"), QStringLiteral("归档"));
        scene.click(QStringLiteral("task-edit-save"));
        QTRY_VERIFY(!sheet->isVisible());
        QCOMPARE(scene.toasts.last(), QStringLiteral("任务已创建 · 已存 5 个附件 · 已归集知识库"));
    }

    void theSheetRendersBothLayoutsAtBothWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("minimal");
        QTest::addColumn<bool>("dark");
        for (int width : {400, 1280}) {
            for (bool minimal : {true, false}) {
                for (bool dark : {false, true}) {
                    QTest::addRow("task-edit-%s-%d-%s", minimal ? "minimal" : "full", width, dark ? "dark" : "light")
                        << width << minimal << dark;
                }
            }
        }
    }

    void theSheetRendersBothLayoutsAtBothWidths()
    {
        QFETCH(int, width);
        QFETCH(bool, minimal);
        QFETCH(bool, dark);
        TaskSheetScene scene(width, 900, dark);
        QQuickItem *sheet = scene.load(
            QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"),
            {{QStringLiteral("minimal"), minimal}, {QStringLiteral("initialCategory"), QStringLiteral("会议")}});
        QVERIFY(sheet);
        TaskEditSheetState *form = formOf(sheet);
        form->setName(QStringLiteral("筹备季度工作例会"));
        form->addUnit(QStringLiteral("办公室"), QStringLiteral("王主任"));
        form->addChecklistItem(QStringLiteral("确定参会名单"));
        if (minimal)
            form->tapQuickDate(1);
        QQuickItem *panel = scene.item(QStringLiteral("task-edit-panel"));
        QVERIFY(panel->width() <= 560);
        QCOMPARE(scene.item(QStringLiteral("task-edit-fields-caption")) != nullptr, !minimal);
        QVERIFY(scene.shot(QString::fromLatin1(QTest::currentDataTag())));
    }

    // The repeat-rule sheet over the form at 1440 x 900: its surface hides the form's text
    // beneath it in both themes.
    void theRepeatSheetHidesTheFormBehindIt_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void theRepeatSheetHidesTheFormBehindIt()
    {
        QFETCH(bool, dark);
        TaskSheetScene scene(1440, 900, dark);
        QQuickItem *sheet =
            scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {{QStringLiteral("minimal"), false}});
        QVERIFY(sheet);
        formOf(sheet)->setName(QStringLiteral("筹备季度工作例会"));
        scene.click(QStringLiteral("task-edit-repeat-chip"));
        QTRY_VERIFY(scene.item(QStringLiteral("repeat-option-none")));
        QQuickItem *surface =
            findShownItem(scene.item(QStringLiteral("task-repeat-sheet")), QStringLiteral("glassSurface"));
        QVERIFY(surface);
        QCOMPARE(surface->property("color").value<QColor>().alpha(), 255);
        QVERIFY(scene.shot(
            QStringLiteral("task-edit-repeat-sheet-1440-%1").arg(QString::fromLatin1(QTest::currentDataTag()))));
    }

    // The more panel grows to the height of its fields (and back to nothing) with its 250 ms
    // animation; the departments sit in one row that scrolls sideways; a line whose text has
    // its own plus sign shows no plus icon beside it.
    void theMorePanelOpensToItsFieldsAndItsLinesShowOnePlusEach()
    {
        TaskSheetScene scene(400, 900);
        QStringList departments;
        for (int i = 1; i <= 12; ++i)
            departments << QStringLiteral("第%1科室").arg(i);
        waitFor(scene.db.taskDao().saveDepartments(departments));
        QQuickItem *sheet =
            scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {{QStringLiteral("minimal"), true}});
        QVERIFY(sheet);
        QQuickItem *holder = findItem(sheet, QStringLiteral("task-edit-more-holder"));
        QVERIFY(holder);
        QCOMPARE(holder->height(), 0.0);
        QVERIFY(!scene.item(QStringLiteral("task-edit-more-panel")));
        QCOMPARE(holder->property("animationMillis").toInt(), 250);

        scene.click(QStringLiteral("task-edit-more-toggle"));
        QQuickItem *panel = findItem(sheet, QStringLiteral("task-edit-more-panel"));
        QTRY_VERIFY(panel->implicitHeight() > 200);
        QTRY_COMPARE(holder->height(), panel->implicitHeight());
        QVERIFY(panel->isVisible());

        QQuickItem *row = scene.item(QStringLiteral("task-edit-dept-row"));
        QTRY_VERIFY(row && scene.item(QStringLiteral("task-edit-dept-chip-第12科室")));
        QQuickItem *first = scene.item(QStringLiteral("task-edit-dept-chip-第1科室"));
        QQuickItem *last = scene.item(QStringLiteral("task-edit-dept-chip-第12科室"));
        QCOMPARE(first->mapToScene(QPointF()).y(), last->mapToScene(QPointF()).y());
        QVERIFY(row->property("contentWidth").toReal() > row->width());

        for (const char *name : {"task-edit-remark-toggle", "task-edit-subtask-toggle", "task-edit-attach"}) {
            QQuickItem *line = scene.item(QString::fromLatin1(name));
            QVERIFY2(line, name);
            QVERIFY2(line->property("text").toString().startsWith(QStringLiteral("＋ ")), name);
            QVERIFY2(!findShownItem(line, QStringLiteral("lineIcon")), name);
        }
        // Open, the sub-task line has no plus of its own and shows its minus icon.
        scene.click(QStringLiteral("task-edit-subtask-toggle"));
        QTRY_COMPARE(scene.item(QStringLiteral("task-edit-subtask-toggle"))->property("text").toString(),
                     QStringLiteral("子任务"));
        QVERIFY(findShownItem(scene.item(QStringLiteral("task-edit-subtask-toggle")), QStringLiteral("lineIcon")));

        scene.click(QStringLiteral("task-edit-more-toggle"));
        QTRY_COMPARE(holder->height(), 0.0);
        QVERIFY(!scene.item(QStringLiteral("task-edit-more-panel")));
    }

    void theCalendarPickerSetsADeadlineWithATime()
    {
        TaskSheetScene scene(400, 900);
        QQuickItem *sheet =
            scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {{QStringLiteral("minimal"), true}});
        QVERIFY(sheet);
        scene.click(QStringLiteral("task-edit-date-chip-3"));
        QVERIFY(scene.item(QStringLiteral("ccp-panel")));
        scene.click(QStringLiteral("ccp-day-20"));
        scene.click(QStringLiteral("ccp-toggle-false"));
        QTRY_VERIFY(scene.item(QStringLiteral("ccp-toggle-true")));
        QVERIFY(scene.shot(QStringLiteral("calendar-card-picker-400")));
        scene.click(QStringLiteral("ccp-ok"));
        TaskEditSheetState *form = formOf(sheet);
        QCOMPARE(form->deadline(), QDateTime(QDate(2026, 3, 20), QTime(23, 55)));
        QCOMPARE(form->dateChips().at(3).toMap().value(QStringLiteral("on")).toBool(), true);
        QCOMPARE(form->dateChips().at(3).toMap().value(QStringLiteral("sub")).toString(), QStringLiteral("3.20"));
    }

    // In December the picker's arrow goes on to next year's January, and the deadline picked
    // there is saved in next year.
    void aJanuaryDeadlinePickedInDecemberIsSavedInTheNextYear()
    {
        TaskSheetScene scene(400, 900);
        scene.clock.setNow(kDecemberSheetNow);
        QQuickItem *sheet =
            scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {{QStringLiteral("minimal"), true}});
        QVERIFY(sheet);
        scene.type(QStringLiteral("task-edit-title-field"), QStringLiteral("报送年度总结"));
        scene.click(QStringLiteral("task-edit-date-chip-3"));
        QTRY_VERIFY(scene.item(QStringLiteral("m11")));
        scene.click(QStringLiteral("ccp-next-month"));
        QTRY_VERIFY(scene.item(QStringLiteral("m2027-0")));
        QVERIFY(scene.waitPickerMonth(2027, 0));  // the month grids' slide, December's grid gone
        scene.click(QStringLiteral("ccp-day-5"));
        QTRY_COMPARE(scene.item(QStringLiteral("ccp-title"))->property("text").toString(),
                     QStringLiteral("2027年1月5日 周二"));
        scene.click(QStringLiteral("ccp-ok"));
        QCOMPARE(formOf(sheet)->deadline(), QDateTime(QDate(2027, 1, 5), QTime(23, 59, 59)));
        scene.click(QStringLiteral("task-edit-save"));
        QTRY_VERIFY(!sheet->isVisible());
        const std::vector<Task> tasks = tasksIn(scene.db);
        QCOMPARE(tasks.size(), size_t(1));
        QCOMPARE(tasks[0].deadline(), QDateTime(QDate(2027, 1, 5), QTime(23, 59, 59)));
    }

    // A task due next year, edited in December: the picker opens on its day in its year, and
    // confirmed without a change it gives that day back, time and all.
    void aDeadlineOfNextYearConfirmedUnchangedStaysAsItWas_data()
    {
        QTest::addColumn<QDateTime>("deadline");
        QTest::addColumn<QString>("title");
        QTest::newRow("end of the day") << QDateTime(QDate(2027, 1, 5), QTime(23, 59, 59))
                                        << QStringLiteral("2027年1月5日 周二");
        QTest::newRow("with a time") << QDateTime(QDate(2027, 2, 1), QTime(14, 40))
                                     << QStringLiteral("2027年2月1日 周一");
        QTest::newRow("between the minute cards")
            << QDateTime(QDate(2027, 2, 1), QTime(14, 43)) << QStringLiteral("2027年2月1日 周一");
    }

    void aDeadlineOfNextYearConfirmedUnchangedStaysAsItWas()
    {
        QFETCH(QDateTime, deadline);
        QFETCH(QString, title);
        TaskSheetScene scene(400, 900);
        scene.clock.setNow(kDecemberSheetNow);
        TasksCompanion row = TasksCompanion::insert(QStringLiteral("年初报表"), TaskSource::other, scene.clock.now(),
                                                    deadline, TaskStatus::progress, TaskPriority::mid);
        const qint64 id = waitFor(scene.db.taskDao().insertTask(row));
        QQuickItem *sheet =
            scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {{QStringLiteral("taskId"), double(id)}});
        QVERIFY(sheet);
        TaskEditSheetState *form = formOf(sheet);
        QTRY_VERIFY(form->ready());
        scene.click(QStringLiteral("task-edit-deadline"));
        QTRY_COMPARE(scene.item(QStringLiteral("ccp-title"))->property("text").toString(), title);
        scene.click(QStringLiteral("ccp-ok"));
        QTRY_VERIFY(!scene.item(QStringLiteral("ccp-panel")));
        QCOMPARE(form->deadline(), deadline);
        form->setName(QStringLiteral("年初报表（改）"));
        scene.click(QStringLiteral("task-edit-save"));
        QTRY_VERIFY(!sheet->isVisible());
        const Task stored = *waitFor(scene.db.taskDao().getById(id));
        QCOMPARE(stored.name(), QStringLiteral("年初报表（改）"));
        QCOMPARE(stored.deadline(), deadline);
    }

    // A sheet left open over midnight names the new day's dates on its chips and keeps the
    // deadline and the name already in the form.
    void theDateChipsMoveOnToTheNewDayAndTheFormKeepsItsValues()
    {
        TaskSheetScene scene(400, 900);
        QQuickItem *sheet =
            scene.load(QStringLiteral("pages/tasks/edit/TaskEditSheet.qml"), {{QStringLiteral("minimal"), true}});
        QVERIFY(sheet);
        TaskEditSheetState *form = formOf(sheet);
        const auto chipSubs = [form] {
            QStringList subs;
            for (const QVariant &chip : form->dateChips().mid(0, 3))
                subs << chip.toMap().value(QStringLiteral("sub")).toString();
            return subs;
        };
        const auto lit = [form] {
            for (int n = 0; n < 4; ++n) {
                if (form->dateChips().at(n).toMap().value(QStringLiteral("on")).toBool())
                    return n;
            }
            return -1;
        };
        form->setName(QStringLiteral("写周报"));
        scene.click(QStringLiteral("task-edit-date-chip-1"));
        const QDateTime deadline = form->deadline();
        QCOMPARE(deadline.date(), QDate(2026, 3, 2));
        QCOMPARE(chipSubs(), QStringList({"3.1", "3.2", "3.3"}));
        QCOMPARE(lit(), 1);

        scene.clock.advanceMillis(3600 * 1000);  // 00:30 on the next day
        emit scene.dayChanges.changed();
        QCOMPARE(chipSubs(), QStringList({"3.2", "3.3", "3.4"}));
        QCOMPARE(form->deadline(), deadline);
        QCOMPARE(lit(), 0);  // the deadline is today's now
        QCOMPARE(form->name(), QStringLiteral("写周报"));
        QTRY_COMPARE(scene.item(QStringLiteral("task-edit-date-chip-0"))->property("sub").toString(),
                     QStringLiteral("3.2"));
    }
};

LEDRA_QTEST_MAIN(TaskEditSheetTest)
#include "task_edit_sheet_test.moc"
