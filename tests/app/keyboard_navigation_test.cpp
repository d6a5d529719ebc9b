// The keyboard of the desktop shell at 1440 x 900, as on any desktop program: Tab and
// Shift+Tab move the focus through the controls of the main window, each reached one showing
// that it holds the focus; a one-line field never stores a tab or a line break, whether Tab is
// pressed in it or they come in a paste; the new task typed around a Tab is saved whole.
#include "desktop_scene.h"
#include "design_system/field_text.h"
#include "providers/task_list_notifiers.h"
#include "providers/task_list_providers.h"
#include "support/qt_test_main.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// The names of the item and of what holds it, innermost first.
QStringList keyNamesOf(QQuickItem *item)
{
    QStringList names;
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->objectName().isEmpty())
            names << at->objectName();
    }
    return names;
}

bool isTextInput(const QQuickItem *item)
{
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

// The focused item shows that it holds the focus: a text field by its caret and border, any
// other control by the ring laid inside it.
bool showsFocus(QQuickItem *focused)
{
    if (isTextInput(focused))
        return true;
    QQuickItem *ring = findShownItem(focused, QStringLiteral("focusRing"));
    return ring && ring->parentItem() == focused;
}

// Types the letters into the window's focused item, one key at a time.
void typeKeys(QQuickWindow &window, const char *letters)
{
    for (const char *at = letters; *at; ++at)
        QTest::keyClick(&window, *at);
}

// The text of the field's input.
QString fieldText(DesktopScene &scene, const QString &field)
{
    QQuickItem *input = findShownItem(scene.item(field), QStringLiteral("formTextEditor"));
    return input ? input->property("text").toString() : QStringLiteral("(no field)");
}

}  // namespace

class KeyboardNavigationTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void aOneLineTextHasNoTabOrLineBreak_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("oneLine");
        QTest::newRow("plain") << QStringLiteral("周例会") << QStringLiteral("周例会");
        QTest::newRow("tab") << QStringLiteral("abc\tdef") << QStringLiteral("abc def");
        QTest::newRow("unix line") << QStringLiteral("a\nb") << QStringLiteral("a b");
        QTest::newRow("windows line, one space") << QStringLiteral("a\r\nb") << QStringLiteral("a b");
        QTest::newRow("old mac line") << QStringLiteral("a\rb") << QStringLiteral("a b");
        QTest::newRow("two breaks, two spaces") << QStringLiteral("a\n\nb") << QStringLiteral("a  b");
        QTest::newRow("separators") << QStringLiteral("a\u2028b\u2029c\u0085d") << QStringLiteral("a b c d");
        QTest::newRow("vertical tab and form feed") << QStringLiteral("a\vb\fc") << QStringLiteral("a b c");
        QTest::newRow("trailing paste line end") << QStringLiteral("sk-123\r\n") << QStringLiteral("sk-123 ");
    }

    void aOneLineTextHasNoTabOrLineBreak()
    {
        QFETCH(QString, text);
        QFETCH(QString, oneLine);
        QCOMPARE(FieldText::oneLine(text), oneLine);
        QCOMPARE(FieldText::isOneLine(text), text == oneLine);
        QVERIFY(FieldText::isOneLine(FieldText::oneLine(text)));
    }

    // The validator of a one-line input takes any text, made one line, with the caret after
    // what was before it.
    void theOneLineValidatorKeepsTheCaretAfterWhatCameBefore()
    {
        OneLineValidator validator;
        QString text = QStringLiteral("ab\r\ncd\tef");
        int caret = 6;  // after "ab\r\ncd"
        QCOMPARE(validator.validate(text, caret), QValidator::Acceptable);
        QCOMPARE(text, QStringLiteral("ab cd ef"));
        QCOMPARE(caret, 5);
        QString plain = QStringLiteral("周例会");
        int end = 3;
        QCOMPARE(validator.validate(plain, end), QValidator::Acceptable);
        QCOMPARE(plain, QStringLiteral("周例会"));
        QCOMPARE(end, 3);
    }

    // Six Tabs in the main window reach six controls, each showing the focus; six Shift+Tabs
    // come back the same way.
    void tabMovesThroughTheMainWindowAndShiftTabComesBack()
    {
        DesktopScene scene(1440, 900);
        const qint64 task = scene.addTask(QStringLiteral("报送季度材料"), kDesktopNow.addDays(2));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(task));
        QVERIFY(QQuickTest::qWaitForPolish(&scene.window));

        QList<QQuickItem *> reached{scene.window.activeFocusItem()};
        for (int step = 1; step <= 6; ++step) {
            QTest::keyClick(&scene.window, Qt::Key_Tab);
            QQuickItem *focused = scene.window.activeFocusItem();
            QVERIFY2(focused && !reached.contains(focused), qPrintable(QStringLiteral("Tab %1").arg(step)));
            QVERIFY2(showsFocus(focused), qPrintable(keyNamesOf(focused).join(QLatin1Char('/'))));
            reached << focused;
        }
        QVERIFY(scene.shot(QStringLiteral("desktop_keyboard_focus_1440_light.png")));
        for (int step = 5; step >= 1; --step) {
            QTest::keyClick(&scene.window, Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(scene.window.activeFocusItem(), reached.at(step));
        }
    }

    // Space on a control reached by Tab acts as its click: the mode toggle of the task column.
    void spaceOnAControlActsAsItsClick()
    {
        DesktopScene scene(1440, 900);
        scene.addTask(QStringLiteral("报送季度材料"), kDesktopNow.addDays(2));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("desktop-mode-toggle")));
        QQuickItem *toggle = scene.item(QStringLiteral("desktop-mode-toggle"));
        TaskListModeNotifier *mode = scene.container->taskList().taskListModeProvider();
        const bool todo = mode->value() == TaskListMode::todo;
        for (int step = 0; step < 60 && !toggle->isAncestorOf(scene.window.activeFocusItem()); ++step)
            QTest::keyClick(&scene.window, Qt::Key_Tab);
        QVERIFY(toggle->isAncestorOf(scene.window.activeFocusItem()));
        QTest::keyClick(&scene.window, Qt::Key_Space);
        QTRY_COMPARE(mode->value() == TaskListMode::todo, !todo);
    }

    // The new task's title: Tab leaves the field without a character, Shift+Tab comes back to
    // it, and the name saved by Enter is what was typed.
    void tabInTheNewTasksTitleMovesOnAndStoresNoTab()
    {
        DesktopScene scene(1440, 900);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("desktop-mode-toggle")));
        QTest::keyClick(&scene.window, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(scene.waitShown(QStringLiteral("task-edit-title-field")));
        scene.click(scene.item(QStringLiteral("task-edit-title-field")));
        typeKeys(scene.window, "abc");
        QTest::keyClick(&scene.window, Qt::Key_Tab);
        QCOMPARE(fieldText(scene, QStringLiteral("task-edit-title-field")), QStringLiteral("abc"));
        QVERIFY(!keyNamesOf(scene.window.activeFocusItem()).contains(QStringLiteral("task-edit-title-field")));
        QVERIFY(keyNamesOf(scene.window.activeFocusItem()).contains(QStringLiteral("task-edit-sheet")));
        QTest::keyClick(&scene.window, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(keyNamesOf(scene.window.activeFocusItem()).contains(QStringLiteral("task-edit-title-field")));
        typeKeys(scene.window, "def");
        QCOMPARE(fieldText(scene, QStringLiteral("task-edit-title-field")), QStringLiteral("abcdef"));

        QTest::keyClick(&scene.window, Qt::Key_Return);
        QVERIFY(scene.waitGone(QStringLiteral("task-edit-sheet")));
        const auto names = [&scene] {
            QStringList out;
            for (const Task &task : waitFor(scene.db.taskDao().getAllTasks()))
                out << task.name();
            return out;
        };
        QTRY_COMPARE(names(), QStringList{QStringLiteral("abcdef")});
    }

    // A paste of several lines into a one-line field: the new task's title and the search
    // field of the task column each keep one line.
    void aPasteIntoAOneLineFieldKeepsOneLine()
    {
        DesktopScene scene(1440, 900);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("desktop-search-field")));
        QGuiApplication::clipboard()->setText(QStringLiteral("季度\t材料\r\n报送"));

        QTest::keyClick(&scene.window, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(scene.item(QStringLiteral("desktop-search-field"))->hasActiveFocus());
        QTest::keyClick(&scene.window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(scene.item(QStringLiteral("desktop-search-field"))->property("text").toString(),
                     QStringLiteral("季度 材料 报送"));
        QTRY_COMPARE(scene.desktop().search.value(), QStringLiteral("季度 材料 报送"));

        QTest::keyClick(&scene.window, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(scene.waitShown(QStringLiteral("task-edit-title-field")));
        scene.click(scene.item(QStringLiteral("task-edit-title-field")));
        QTest::keyClick(&scene.window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(fieldText(scene, QStringLiteral("task-edit-title-field")), QStringLiteral("季度 材料 报送"));
    }
};

LEDRA_QTEST_MAIN(KeyboardNavigationTest)
#include "keyboard_navigation_test.moc"
