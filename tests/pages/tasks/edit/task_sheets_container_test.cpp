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

#include <QInputMethodEvent>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

class TaskSheetsContainerTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    // The sheet stores custom field values into the cache the task detail and the rest read.
    void theSheetsShareTheContainersCustomFieldsCache()
    {
        TempHome home;
        FixedClock clock{QDateTime(QDate(2026, 3, 1), QTime(9, 0))};
        ManualTimerSource timers;
        InMemoryCredentialStore credentials;
        PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
        AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("ledra.sqlite3"))), clock};
        ProviderContainer container{&db, &prefs, fixtureServices(clock, timers, credentials)};
        QQmlEngine engine;
        ProviderContainer::install(&engine, &container);
        TaskSheets sheets(&engine);
        QVERIFY(sheets.services());
        QCOMPARE(&sheets.services()->parts().fieldsCache, &container.tasks().taskFieldsCacheProvider());
    }

    void aTaskCreatedInTheSheetReachesTheContainersTaskList()
    {
        TempHome home;
        FixedClock clock{QDateTime(QDate(2026, 3, 1), QTime(9, 0))};
        ManualTimerSource timers;
        InMemoryCredentialStore credentials;
        PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
        AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("ledra.sqlite3"))), clock};
        ProviderContainer container{&db, &prefs, fixtureServices(clock, timers, credentials)};
        StreamProvider<std::vector<Task>> &tasks = container.tasks().tasksProvider();

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        ProviderContainer::install(&engine, &container);
        QQuickWindow window;
        window.resize(1280, 900);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Ledra\nItem { id: page; anchors.fill: parent\n"
                          "  function newTask() { return TaskSheets.showTaskEdit(page, { minimal: true }); } }",
                          QUrl());
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QVariant returned;
        QVERIFY(QMetaObject::invokeMethod(root.get(), "newTask", Q_RETURN_ARG(QVariant, returned)));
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
        root.reset();
        QCoreApplication::processEvents();
    }
};

LEDRA_QTEST_MAIN(TaskSheetsContainerTest)
#include "task_sheets_container_test.moc"
