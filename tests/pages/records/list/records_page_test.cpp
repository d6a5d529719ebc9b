// Drives the real records tab over a container on a temporary database: the title and the
// mode segment, the category chips and the timeline, the empty state, the "新建" button and
// the category sheet's add, rename and delete, and the files mode with the phone cabinet in it.
// Renders the tab for the gallery. With a microphone (a private sound server that the test
// starts), "录音" records through the desktop's recorder and stores a cabinet file that plays.
#include "records_fixture.h"
#include "support/screen_scene.h"
#include "support/private_sound_server.h"
#include "support/qt_test_main.h"
#include "support/screens_dir.h"
#include "support/utf8_text.h"

#include "app/find_item.h"
#include "core/custom_fields/task_field_store.h"
#include "core/platform/timer_source.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "platform/qt_audio_player.h"
#include "platform/qt_recorder.h"
#include "providers/app_navigator.h"
#include "providers/records_notifiers.h"

#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

namespace {

class RecordsScene : public ScreenSceneOn<RecordsFixture>
{
public:
    RecordsScene(int width = 400, int height = 860, bool dark = false) : ScreenSceneOn(width, height, dark) {}

    // Loads the file and waits for the item named `shown`.
    bool load(const QString &file = QStringLiteral("pages/records/list/RecordsPage.qml"),
              const QVariantMap &properties = {}, const QString &shown = QStringLiteral("records-cat-chips"))
    {
        return settle() && loadUntil(file, shown, properties);
    }

    // The labels of the category chips shown, in order.
    QStringList chipLabels() const
    {
        QQuickItem *chips = item(QStringLiteral("records-cat-chips"));
        QStringList labels;
        if (!chips)
            return labels;
        for (const QVariant &chip : chips->property("items").toList())
            labels << chip.toMap().value(QStringLiteral("label")).toString();
        return labels;
    }

protected:
    // The tab's rows are clicked where they are.
    void bringIntoView(QQuickItem *) override {}
};

// Whether a shown item below `at` reads `text`.
bool moduleEntryHoldsText(QQuickItem *at, const QString &text)
{
    for (QQuickItem *child : at->childItems()) {
        if (child->isVisible() && (child->property("text").toString() == text || moduleEntryHoldsText(child, text)))
            return true;
    }
    return false;
}

}  // namespace

class RecordsPageTest : public QObject
{
    Q_OBJECT

public:
    static void initMain() { PrivateSoundServer::start(); }

private slots:
    void init()
    {
        QVERIFY(QDir().mkpath(screensDir()));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void theTasksModeListsTheFirstCategoryAndARowOpensItsTask()
    {
        RecordsScene scene;
        const qint64 meeting = scene.addTask(u8("周例会"), u8("会议"), kRecordsNow.addDays(1));
        scene.addTask(u8("下乡调研"), u8("外出"), kRecordsNow.addDays(2));
        QVERIFY(scene.load());
        QCOMPARE(scene.text(QStringLiteral("records_title")), u8("记录"));
        QCOMPARE(scene.text(QStringLiteral("records-subtitle")),
                 u8("会议 · 外出 · 用章 · 物资 · 公文 · 专项事务一本账"));
        QCOMPARE(scene.chipLabels(), (QStringList{u8("会议"), u8("外出"), u8("用章"), u8("物资"), u8("公文")}));
        QCOMPARE(scene.item(QStringLiteral("records-cat-chips"))->property("selectedIndex").toInt(), 0);
        QTRY_VERIFY(scene.item(QStringLiteral("tl-row-%1").arg(meeting)));
        QVERIFY(!scene.item(QStringLiteral("records-empty")));

        QSignalSpy pushed(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        QVERIFY(scene.click(QStringLiteral("tl-main-%1").arg(meeting)));
        QTRY_COMPARE(pushed.size(), 1);
        QVERIFY(pushed[0][0].toUrl().path().endsWith(QLatin1String("TaskDetailPage.qml")));
    }

    void theSegmentSwitchesToTheFilesAndBackToTheCategoryChosenBefore()
    {
        RecordsScene scene;
        scene.addTask(u8("下乡调研"), u8("外出"), kRecordsNow.addDays(2));
        QVERIFY(scene.load());
        QVERIFY(scene.click(QStringLiteral("chip-1")));
        QTRY_COMPARE(scene.container->records().recordsCategoryProvider()->value(), 1);

        // The selected half again: nothing changes.
        QVERIFY(scene.click(QStringLiteral("records-seg-tasks")));
        QVERIFY(scene.item(QStringLiteral("records-view")));
        QVERIFY(!scene.item(QStringLiteral("fm-records-view")));

        QVERIFY(scene.click(QStringLiteral("records-seg-files")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-records-view")));
        QVERIFY(!scene.item(QStringLiteral("records-view")));
        QCOMPARE(scene.container->records().recordsModeProvider()->value(), RecordsMode::files);
        QCOMPARE(scene.text(QStringLiteral("records-subtitle")),
                 u8("资料库 · 文件夹 · 到期办理 · 常用文件 · 录音仅存本机"));
        QVERIFY(scene.shot(QStringLiteral("records-page-files-400")));
        QQuickItem *cabinet = scene.item(QStringLiteral("fm-records-view"));
        QCOMPARE(cabinet->property("bottomSpace").toReal(), 84.0);
        QVERIFY(cabinet->property("handlesPlayer").toBool());
        // The cabinet's own record button opens the recording sheet.
        QVERIFY(scene.click(QStringLiteral("fm-record-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("record-sheet")));
        // A tap on the barrier above the sheet closes it.
        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, QPoint(200, 20));
        QTRY_VERIFY(!scene.item(QStringLiteral("record-sheet")));

        QVERIFY(scene.click(QStringLiteral("records-seg-tasks")));
        QTRY_VERIFY(scene.item(QStringLiteral("records-view")));
        QVERIFY(!scene.item(QStringLiteral("fm-records-view")));
        QTRY_COMPARE(scene.item(QStringLiteral("records-cat-chips"))->property("selectedIndex").toInt(), 1);

        // "录音" opens the recording sheet without a module record.
        QVERIFY(scene.click(QStringLiteral("records-record-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("record-sheet")));
    }

    // "录音" on a desktop with a microphone: the sheet starts the desktop's recorder, counts
    // the seconds, and stop stores the recording as a file of this device's cabinet, listed
    // in the files mode, where it plays.
    void theRecordButtonRecordsACabinetFileWithTheDesktopsRecorder()
    {
        if (!PrivateSoundServer::skipReason().isEmpty())
            QSKIP(qPrintable(PrivateSoundServer::skipReason()));
        RecordsScene scene;
        const QString recorderFolder = scene.home.filePath(QStringLiteral("recorder"));
        QtRecorder recorder(scene.container->devices().platformChannels(), recorderFolder);
        QtAudioPlayer player(scene.container->devices().platformChannels());
        QVERIFY(scene.load());
        QVERIFY(scene.click(QStringLiteral("records-record-btn")));
        QTRY_COMPARE(scene.text(QStringLiteral("record-sheet")), u8("录音"));
        QVERIFY(scene.click(QStringLiteral("record-start")));
        // The desktop's recorder is a process of its own: on a machine whose cores are all busy
        // it can take its time to start, and to end.
        QTRY_VERIFY_WITH_TIMEOUT(scene.item(QStringLiteral("record-timer")), 90'000);
        QCOMPARE(scene.text(QStringLiteral("record-cancel")), u8("取消并丢弃"));
        // The sheet's clock runs on real time here, as the recording does.
        QTRY_COMPARE_WITH_TIMEOUT(scene.text(QStringLiteral("record-timer")), u8("1″"), 30'000);
        QVERIFY(scene.click(QStringLiteral("record-stop")));
        QTRY_VERIFY_WITH_TIMEOUT(!scene.item(QStringLiteral("record-sheet")), 90'000);

        const std::vector<Attachment> files = waitFor(scene.db.taskDao().getAllAttachments());
        QCOMPARE(files.size(), std::size_t(1));
        const Attachment &recording = files.front();
        QCOMPARE(recording.name(), u8("录音_0306_100000.m4a"));
        QVERIFY(!recording.taskId().has_value());
        QVERIFY(!recording.moduleItemId().has_value());
        QVERIFY(!recording.isImage());
        const QFileInfo stored(recording.path());
        QVERIFY2(stored.isFile() && stored.size() > 0, qPrintable(recording.path()));
        QCOMPARE(stored.dir().dirName(), QStringLiteral("recordings"));
        QVERIFY(QRegularExpression(QStringLiteral("^r\\d+\\.m4a$")).match(stored.fileName()).hasMatch());
        // The recorder's own copy went into the recordings folder.
        QVERIFY(QDir(recorderFolder).entryList(QDir::Files).isEmpty());
        // The length is the larger of the sheet's count and the recorder's whole seconds.
        bool toastShown = false;
        for (int seconds = 1; seconds <= 9; ++seconds)
            toastShown = toastShown || scene.hasToast(u8("已存入资料库（仅本机 · %1″）").arg(seconds));
        QVERIFY(toastShown);

        QVERIFY(scene.click(QStringLiteral("records-seg-files")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-file-row-%1").arg(recording.id())));

        // A tap on the row plays it in the player sheet to its end.
        QVERIFY(scene.clearToasts());
        QVERIFY(scene.click(QStringLiteral("fm-file-row-%1").arg(recording.id())));
        QTRY_VERIFY(scene.item(QStringLiteral("m23-player-sheet")));
        QTRY_VERIFY_WITH_TIMEOUT(
            QRegularExpression(QStringLiteral("^00:0[1-9]$")).match(scene.text(QStringLiteral("m23-total"))).hasMatch(),
            10'000);
        QVERIFY(!scene.item(QStringLiteral("m23-error")));
        QQuickItem *slider = scene.item(QStringLiteral("m23-slider"));
        QVERIFY(slider);
        QTRY_VERIFY_WITH_TIMEOUT(slider->property("value").toDouble() > 0, 10'000);
        // At the end the position goes back to the start.
        QTRY_COMPARE_WITH_TIMEOUT(slider->property("value").toDouble(), 0.0, 10'000);
        QCOMPARE(scene.text(QStringLiteral("m23-pos")), QStringLiteral("00:00"));
    }

    // The phone reaches each record module from the records tab, in either mode: its entry
    // pushes the module's record list.
    void eachRecordModuleOpensItsListFromTheRecordsTab_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("title");
        for (const char *mode : {"tasks", "files"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 meeting").arg(mode))) << mode << "meeting" << u8("会议");
            QTest::newRow(qPrintable(QStringLiteral("%1 trip").arg(mode))) << mode << "trip" << u8("外出");
            QTest::newRow(qPrintable(QStringLiteral("%1 seal").arg(mode))) << mode << "seal" << u8("用章");
            QTest::newRow(qPrintable(QStringLiteral("%1 supply").arg(mode))) << mode << "supply" << u8("物资");
            QTest::newRow(qPrintable(QStringLiteral("%1 document").arg(mode))) << mode << "document" << u8("公文");
            QTest::newRow(qPrintable(QStringLiteral("%1 schedule").arg(mode))) << mode << "schedule" << u8("日程");
        }
    }

    void eachRecordModuleOpensItsListFromTheRecordsTab()
    {
        QFETCH(QString, mode);
        QFETCH(QString, module);
        QFETCH(QString, title);
        RecordsScene scene;
        QVERIFY(scene.load());
        QVERIFY(scene.click(QStringLiteral("records-seg-") + mode));
        const QString entry = QStringLiteral("records-module-") + module;
        QTRY_VERIFY(scene.item(entry));
        QVERIFY(moduleEntryHoldsText(scene.item(entry), title));

        QSignalSpy pushed(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        QVERIFY(scene.click(entry));
        QTRY_COMPARE(pushed.size(), 1);
        QCOMPARE(pushed[0][0].toUrl(), resolveRoute(QStringLiteral("/module"), module)->page);
        QCOMPARE(pushed[0][1].toMap().value(QStringLiteral("module")).toString(), module);
    }

    // In the files mode the page's top (the title, the mode segment and the six module
    // entries) is the head of the file list: it scrolls away with the files instead of keeping
    // its place above them, and the entries lie side by side in the narrow window.
    void theFilesModesTopScrollsAwayWithTheFiles()
    {
        RecordsScene scene(360, 760);
        for (int i = 0; i < 40; ++i) {
            const QString name = QStringLiteral("通知%1.pdf").arg(i);
            waitFor(scene.db.taskDao().insertAttachment(
                AttachmentsCompanion::insert(name, QStringLiteral("/nowhere/") + name)));
        }
        QVERIFY(scene.load());
        QVERIFY(scene.click(QStringLiteral("records-seg-files")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-records-view")));
        QQuickItem *list = scene.item(QStringLiteral("fm-file-list"));
        QVERIFY(list);
        QTRY_VERIFY(scene.item(QStringLiteral("records_title")));
        QQuickItem *title = scene.item(QStringLiteral("records_title"));
        QVERIFY(list->isAncestorOf(title));
        QTRY_VERIFY(list->property("contentHeight").toReal() > list->height() + 400);

        const QRectF window(QPointF(0, 0), QSizeF(scene.window.size()));
        QQuickItem *modules = scene.item(QStringLiteral("records-modules"));
        QVERIFY(modules);
        qreal entriesTop = -1;
        for (const char *module : {"meeting", "trip", "seal", "supply", "document", "schedule"}) {
            QQuickItem *entry = findShownItem(modules, QStringLiteral("records-module-") + QLatin1String(module));
            QVERIFY2(entry, module);
            const QRectF shown = entry->mapRectToScene(QRectF(0, 0, entry->width(), entry->height()));
            QVERIFY2(window.contains(shown), module);
            if (entriesTop < 0)
                entriesTop = shown.y();
            QCOMPARE(shown.y(), entriesTop);
        }

        const qreal top = title->mapToScene(QPointF(0, 0)).y();
        list->setProperty("contentY", list->property("contentY").toReal() + 250);
        QTRY_COMPARE(title->mapToScene(QPointF(0, 0)).y(), top - 250);
        QVERIFY(scene.shot(QStringLiteral("records-page-files-scrolled-360")));
    }

    void anEmptyCategorySaysSoAndNewOpensTheShortFormWithIt()
    {
        RecordsScene scene;
        scene.addTask(u8("周例会"), u8("会议"), kRecordsNow.addDays(1));
        scene.container->records().recordsCategoryProvider()->set(2);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("records-empty")));
        QCOMPARE(scene.text(QStringLiteral("records-empty-title")), u8("用章 · 暂无记录"));
        QCOMPARE(scene.text(QStringLiteral("records-empty-hint")), u8("点右上「＋新建」登记第一条用章记录"));
        QVERIFY(scene.shot(QStringLiteral("records-empty-400")));

        QVERIFY(scene.click(QStringLiteral("records-new")));
        QTRY_VERIFY(scene.item(QStringLiteral("task-edit-sheet")));
        QVERIFY(scene.item(QStringLiteral("task-edit-cat-tag")));
        bool showsCategory = false;
        for (QQuickItem *child : scene.item(QStringLiteral("task-edit-cat-tag"))->findChildren<QQuickItem *>()) {
            if (child->property("text").toString() == u8("用章"))
                showsCategory = true;
        }
        QVERIFY(showsCategory);
    }

    void theCategorySheetAddsRenamesAndDeletes()
    {
        RecordsScene scene;
        scene.addTask(u8("周例会"), u8("会议"), kRecordsNow.addDays(1));
        QVERIFY(scene.load());
        QVERIFY(scene.click(QStringLiteral("records-cat-manage")));
        QTRY_VERIFY(scene.item(QStringLiteral("records-cat-sheet")));
        QCOMPARE(scene.text(QStringLiteral("records-cat-count-会议")), u8("1 条"));

        scene.type(QStringLiteral("records-cat-add-field"), u8("接待"));
        QVERIFY(scene.click(QStringLiteral("records-cat-add-btn")));
        QTRY_VERIFY(scene.hasToast(u8("已新增「接待」，已进记录页类目")));
        QTRY_VERIFY(scene.item(QStringLiteral("records-cat-row-接待")));
        QTRY_VERIFY(scene.chipLabels().contains(u8("接待")));
        QCOMPARE(scene.pushedKeys, QStringList{QStringLiteral("work_categories")});
        QVERIFY(scene.clearToasts());
        QVERIFY(scene.shot(QStringLiteral("records-category-sheet-400")));

        // A category with a task is refused.
        QVERIFY(scene.click(QStringLiteral("records-cat-del-会议")));
        QTRY_VERIFY(scene.hasToast(u8("「会议」下有 1 条任务，暂不可删除")));
        QVERIFY(scene.clearToasts());

        QVERIFY(scene.click(QStringLiteral("records-cat-rename-接待")));
        QTRY_VERIFY(scene.item(QStringLiteral("records-cat-rename-field")));
        QCOMPARE(findShownItem(scene.item(QStringLiteral("records-cat-rename-field")), QStringLiteral("formTextEditor"))
                     ->property("text")
                     .toString(),
                 u8("接待"));
        QVERIFY(findShownItem(scene.item(QStringLiteral("records-cat-rename-field")), QStringLiteral("formTextEditor"))
                    ->hasActiveFocus());
        QQuickItem *editor =
            findShownItem(scene.item(QStringLiteral("records-cat-rename-field")), QStringLiteral("formTextEditor"));
        editor->setProperty("text", u8("来访"));
        QVERIFY(scene.click(QStringLiteral("records-cat-rename-ok")));
        QTRY_VERIFY(scene.hasToast(u8("「接待」已改为「来访」")));
        QTRY_VERIFY(scene.item(QStringLiteral("records-cat-row-来访")));
        QVERIFY(scene.clearToasts());

        QVERIFY(scene.click(QStringLiteral("records-cat-del-来访")));
        QTRY_VERIFY(scene.item(QStringLiteral("records-cat-remove-ok")));
        QVERIFY(scene.click(QStringLiteral("records-cat-remove-ok")));
        QTRY_VERIFY(scene.hasToast(u8("已删除「来访」")));
        QTRY_VERIFY(!scene.item(QStringLiteral("records-cat-row-来访")));
        QTRY_VERIFY(!scene.chipLabels().contains(u8("来访")));
        QCOMPARE(scene.pushedKeys.size(), 3);

        QVERIFY(scene.click(QStringLiteral("records-cat-close")));
        QTRY_VERIFY(!scene.item(QStringLiteral("records-cat-sheet")));
    }

    // On the narrowest phone every category chip lies whole in the window, clear of the
    // manage cog and "新建", however many categories there are.
    void everyCategoryChipStaysInSightBesideTheButtons()
    {
        RecordsScene scene;
        scene.saveCategories(builtinCategories() + QStringList{u8("接待"), u8("督查"), u8("信访")});
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.chipLabels().size(), 8);
        QVERIFY(QQuickTest::qWaitForPolish(&scene.window));
        const auto sceneRect = [](QQuickItem *item) {
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        };
        const QRectF cog = sceneRect(scene.item(QStringLiteral("records-cat-manage")));
        const QRectF add = sceneRect(scene.item(QStringLiteral("records-new")));
        const QRectF window(QPointF(0, 0), QSizeF(scene.window.size()));
        QQuickItem *chips = scene.item(QStringLiteral("records-cat-chips"));
        for (int index = 0; index < 8; ++index) {
            QQuickItem *chip = findShownItem(chips, QStringLiteral("chip-%1").arg(index));
            QVERIFY(chip);
            const QRectF shown = sceneRect(chip);
            const QString where = QStringLiteral("chip %1 at %2,%3").arg(index).arg(shown.x()).arg(shown.y());
            QVERIFY2(window.contains(shown), qPrintable(where));
            QVERIFY2(!shown.intersects(cog) && !shown.intersects(add), qPrintable(where));
        }
        // The last chip takes its tap.
        QVERIFY(scene.click(QStringLiteral("chip-7")));
        QTRY_COMPARE(scene.item(QStringLiteral("records-cat-chips"))->property("selectedIndex").toInt(), 7);
    }

    void rendersTheTabNarrowAndThePaneWideInBothThemes()
    {
        for (const bool dark : {false, true}) {
            for (const int width : {400, 1280}) {
                RecordsScene scene(width, 860, dark);
                scene.saveCategories(
                    {u8("任务"), u8("会议"), u8("公文"), u8("外出"), u8("用章"), u8("物资"), u8("日程"), u8("接待")});
                const qint64 weekly = scene.addTask(u8("周例会：部署春季安全检查"), u8("会议"), kRecordsNow.addDays(1));
                waitFor(saveTaskCustomFields(scene.db, QString::number(weekly),
                                             TaskFieldValues{{u8("会议地点"), u8("三楼会议室")}}));
                scene.addTask(u8("党组会"), u8("会议"), QDateTime(kRecordsNow.date(), QTime(16, 0)));
                scene.addTask(u8("季度工作推进会"), u8("会议"), kRecordsNow.addDays(-2));
                scene.addTask(u8("年度总结会"), u8("会议"), kRecordsNow.addDays(-9), TaskStatus::done);
                scene.addTask(u8("下乡调研"), u8("外出"), kRecordsNow.addDays(2));
                if (width > 420) {
                    // The desktop shell's records section shows the view in its pane.
                    QVERIFY(scene.load(QStringLiteral("pages/shell/desktop/DesktopShell.qml"), {},
                                       QStringLiteral("side-nav-records")));
                    QVERIFY(scene.click(QStringLiteral("side-nav-records")));
                    QTRY_VERIFY(scene.item(QStringLiteral("records-view")));
                    QVERIFY(scene.item(QStringLiteral("records-view"))->property("desktop").toBool());
                    QVERIFY(!scene.item(QStringLiteral("records_title")));
                } else {
                    QVERIFY(scene.load());
                }
                QTRY_VERIFY(scene.item(QStringLiteral("tl-group-today")));
                const QString theme = dark ? QStringLiteral("dark") : QStringLiteral("light");
                QVERIFY(scene.shot(QStringLiteral("records-%1-%2").arg(width).arg(theme)));
            }
        }
    }
};

LEDRA_QTEST_MAIN(RecordsPageTest)
#include "records_page_test.moc"
