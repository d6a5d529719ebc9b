// The desktop shell's small helps at 1440 x 900: the list's closing hint names the search key
// by this keyboard's name (Command on macOS, Control elsewhere), the buttons that hide and show
// the columns say on hover what a click does, and an attachment tile of the detail pane names
// its file on hover (a document and a recording draw the same icon).
#include "desktop_scene.h"
#include "support/qt_test_main.h"

#include <QFile>

namespace {

// Rests the pointer on the item.
void hintHover(DesktopScene &scene, QQuickItem *target)
{
    QVERIFY(target);
    QVERIFY(QQuickTest::qWaitForPolish(&scene.window));
    QTest::mouseMove(&scene.window, scene.centre(target));
}

qint64 hintAttachment(DesktopScene &scene, const QString &name, qint64 taskId)
{
    const QString path = scene.home.filePath(QStringLiteral("documents/attachments/") + name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("0123456789") != 10)
        return 0;
    file.close();
    AttachmentsCompanion row = AttachmentsCompanion::insert(name, path);
    row.taskId = taskId;
    return waitFor(scene.db.taskDao().insertAttachment(row));
}

}  // namespace

class DesktopHintsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void theListsHintNamesTheSearchKeyOfThisKeyboardInBothModes()
    {
#ifdef Q_OS_MACOS
        const QString searchKey = QStringLiteral("⌘K 搜索");
#else
        const QString searchKey = QStringLiteral("Ctrl+K 搜索");
#endif
        DesktopScene scene(1440, 900);
        scene.addTask(QStringLiteral("报送季度材料"), kDesktopNow.addDays(2));
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("desktop-list-hint")));
        QCOMPARE(scene.text(QStringLiteral("desktop-list-hint")),
                 QStringLiteral("点击任务行在右侧查看详情 · 右键行弹快捷圆盘 · ") + searchKey);
        scene.click(scene.item(QStringLiteral("desktop-mode-toggle")));
        QTRY_COMPARE(scene.text(QStringLiteral("desktop-list-hint")),
                     QStringLiteral("最新登记在前 · 点行首圈快速办结/撤销 · ") + searchKey);

        // The key it names is the one that puts the caret into the search field.
        QTest::keyClick(&scene.window, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(scene.item(QStringLiteral("desktop-search-field")));
        QTRY_VERIFY(scene.item(QStringLiteral("desktop-search-field"))->hasActiveFocus());
    }

    // Each button that hides or shows a column says what a click on it does now, in the
    // middle column's header and in the detail pane's pair that brings hidden columns back.
    void theColumnButtonsSayWhatAClickDoes()
    {
        DesktopScene scene(1440, 900);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("header-panel-toggle")));
        struct Step
        {
            const char *button;
            const char *tip;
            bool click;  // clicks it after the tip showed
        };
        const Step steps[] = {
            {"header-side-toggle", "隐藏侧栏", false},   {"header-panel-toggle", "隐藏任务列表", true},
            {"pane-restore-mid", "显示任务列表", false}, {"pane-restore-side", "隐藏侧栏", true},
            {"pane-restore-side", "显示侧栏", false},    {"pane-restore-mid", "显示任务列表", true},
            {"header-side-toggle", "显示侧栏", false},
        };
        for (const Step &step : steps) {
            const QString name = QString::fromUtf8(step.button);
            const QString tip = QString::fromUtf8(step.tip);
            QTRY_VERIFY2(scene.item(name), step.button);
            hintHover(scene, scene.item(name));
            QTRY_VERIFY2(tooltipShown(scene.window.contentItem(), tip), qPrintable(name + QLatin1Char(' ') + tip));
            if (step.click)
                scene.click(scene.item(name));
            // The pointer leaves, and the tip goes with it.
            QTest::mouseMove(&scene.window, QPoint(700, 880));
            QTRY_VERIFY2(!tooltipShown(scene.window.contentItem(), tip), qPrintable(name + QLatin1Char(' ') + tip));
        }
    }

    void anAttachmentTileNamesItsFileOnHover()
    {
        DesktopScene scene(1440, 900);
        const qint64 task = scene.addTask(QStringLiteral("座谈会"), kDesktopNow.addDays(1));
        const qint64 recording = hintAttachment(scene, QStringLiteral("座谈会录音.m4a"), task);
        const qint64 plan = hintAttachment(scene, QStringLiteral("座谈提纲.docx"), task);
        QVERIFY(recording && plan);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.row(task));
        scene.click(scene.row(task));
        for (const auto &[id, name] : {std::pair{recording, QStringLiteral("座谈会录音.m4a")},
                                       std::pair{plan, QStringLiteral("座谈提纲.docx")}}) {
            const QString tile = QStringLiteral("evidence-thumb-%1").arg(id);
            QTRY_VERIFY(scene.item(tile));
            hintHover(scene, scene.item(tile));
            QTRY_VERIFY2(tooltipShown(scene.window.contentItem(), name), qPrintable(name));
        }
    }
};

LEDRA_QTEST_MAIN(DesktopHintsTest)
#include "desktop_hints_test.moc"
