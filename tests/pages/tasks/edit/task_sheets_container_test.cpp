// Opens the task edit sheet the way the task list does, through the TaskSheets singleton over
// the provider container, and checks that the new task reaches the container's task list.
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "design_system/theme.h"
#include "pages/tasks/edit/task_sheets.h"
#include "providers/container_fixture.h"
#include "providers/task_sheet_services.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/qt_test_main.h"
#include "support/screen_scene.h"

#include <QInputMethodEvent>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

// Sunday morning.
const QDateTime kSheetsNow(QDate(2026, 3, 1), QTime(9, 0));

class TaskSheetsContainerTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    // The sheet stores custom field values into the cache the task detail and the rest read.
    void theSheetsShareTheContainersCustomFieldsCache()
    {
        ContainerHome home{kSheetsNow};
        home.makeContainer();
        ProviderContainer &container = *home.container;
        QQmlEngine engine;
        ProviderContainer::install(&engine, &container);
        TaskSheets sheets(&engine);
        QVERIFY(sheets.services());
        QCOMPARE(&sheets.services()->parts().fieldsCache, &container.tasks().taskFieldsCacheProvider());
    }

    void aTaskCreatedInTheSheetReachesTheContainersTaskList()
    {
        ScreenScene scene(1280, 900, false, kSheetsNow);
        scene.makeContainer();
        StreamProvider<std::vector<Task>> &tasks = scene.container->tasks().tasksProvider();
        QQmlComponent component(&scene.engine);
        component.setData("import QtQuick\nimport Ledra\nItem { id: page; anchors.fill: parent\n"
                          "  function newTask() { return TaskSheets.showTaskEdit(page, { minimal: true }); } }",
                          QUrl());
        QQuickItem *root = scene.show(component);
        QVERIFY2(root, qPrintable(component.errorString()));
        QQuickWindow &window = scene.window;

        QVariant returned;
        QVERIFY(QMetaObject::invokeMethod(root, "newTask", Q_RETURN_ARG(QVariant, returned)));
        QObject *made =
            returned.canConvert<QJSValue>() ? returned.value<QJSValue>().toQObject() : returned.value<QObject *>();
        QPointer<QQuickItem> sheet = qobject_cast<QQuickItem *>(made);
        QVERIFY(sheet);
        QCOMPARE(sheet->objectName(), QStringLiteral("task-edit-sheet"));
        QQuickItem *field = sheet->findChild<QQuickItem *>(QStringLiteral("task-edit-title-field"));
        QVERIFY(field);
        QQuickItem *editor = field->findChild<QQuickItem *>(QStringLiteral("formTextEditor"));
        editor->forceActiveFocus();
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("整理会议纪要"));
        QCoreApplication::sendEvent(editor, &typed);
        QTest::keyClick(&window, Qt::Key_Return);

        QTRY_VERIFY(sheet.isNull());
        QTRY_VERIFY(tasks.hasValue() && tasks.latest()->size() == 1);
        QCOMPARE(tasks.latest()->front().name(), QStringLiteral("整理会议纪要"));
    }
};

LEDRA_QTEST_MAIN(TaskSheetsContainerTest)
#include "task_sheets_container_test.moc"
