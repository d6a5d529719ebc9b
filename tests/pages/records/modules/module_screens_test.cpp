// Drives the real module record screens over a provider container on a temporary database:
// the list page with its search, count and empty state, the edit sheet from the add button,
// the detail page's delete, and the desktop list whose rows open the record's sheet; renders
// them narrow and wide in both themes for the gallery.
#include "app/find_item.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "module_fixture.h"
#include "support/screen_scene.h"
#include "providers/app_navigator.h"
#include "support/qt_test_main.h"

#include <QDir>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQuickTest/quicktest.h>
#include <QtTest>

#include <memory>

namespace {

class Scene : public ScreenSceneOn<ModuleFixture>
{
public:
    Scene(int width, int height, bool dark = false) : ScreenSceneOn(width, height, dark) {}

    // Loads a page of the module record screens, without a toast host.
    bool load(const QString &file, const QVariantMap &properties)
    {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/records/modules/") + file));
        return show(component, properties, false);
    }

    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }

    // Types committed text into a text input (a TextInput, or a FormTextField's editor).
    void type(const QString &name, const QString &text)
    {
        QVERIFY2(commitTextInto(window.contentItem(), name, text), qPrintable(name));
    }

    void saveScreen(const QString &name) { QVERIFY(shot(name)); }

protected:
    // The pages are clicked where they are.
    void bringIntoView(QQuickItem *) override {}
};

// Types the text into the focused field one key at a time, as a clerk does.
void moduleTypeKeys(QQuickWindow &window, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, &window, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute));
}

}  // namespace

class ModuleScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void theListPageSearchesCountsAndCreatesARecordFromItsAddButton()
    {
        Scene scene(400, 860);
        const qint64 office = scene.addRecord(WorkModule::meeting, QStringLiteral("主任办公会"), at(3, 2, 9),
                                              QStringLiteral(R"({"receiver":"各科室负责人","place":"三楼会议室"})"));
        const qint64 party = scene.addRecord(WorkModule::meeting, QStringLiteral("党组会"), at(3, 5, 14, 30));
        const QString officeRow = QStringLiteral("module-row-%1").arg(office);
        const QString partyRow = QStringLiteral("module-row-%1").arg(party);
        QVERIFY(
            scene.load(QStringLiteral("ModuleListPage.qml"), {{QStringLiteral("module"), QStringLiteral("meeting")}}));
        QTRY_COMPARE(scene.text(QStringLiteral("module-count")), QStringLiteral("共 2 条"));
        QCOMPARE(scene.text(QStringLiteral("topbar-title")), QStringLiteral("会议"));
        QCOMPARE(scene.text(QStringLiteral("topbar-subtitle")), QStringLiteral("共 2 条 · 按时间倒序"));
        QTRY_VERIFY(scene.item(officeRow));

        scene.type(QStringLiteral("module-search"), QStringLiteral("三楼"));
        QTRY_COMPARE(scene.text(QStringLiteral("module-count")), QStringLiteral("匹配 1 / 2 条"));
        scene.type(QStringLiteral("module-search"), QStringLiteral("不存在"));
        QTRY_COMPARE(scene.text(QStringLiteral("module-empty-title")), QStringLiteral("没有匹配的记录"));
        QVERIFY(!scene.item(QStringLiteral("module-empty-create")));

        // A pushed row opens the detail page.
        scene.item(QStringLiteral("module-search"))->setProperty("text", QString());
        QTRY_VERIFY(scene.item(partyRow));
        QSignalSpy pushes(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        scene.click(partyRow);
        QTRY_COMPARE(pushes.size(), 1);
        QCOMPARE(pushes[0][0].toUrl().fileName(), QStringLiteral("ModuleDetailPage.qml"));
        QCOMPARE(pushes[0][1].toMap().value(QStringLiteral("moduleItemId")).toLongLong(), party);

        scene.click(QStringLiteral("topbar-plus-btn"));
        QTRY_COMPARE(scene.text(QStringLiteral("module-edit-heading")), QStringLiteral("新建会议记录"));
        scene.click(QStringLiteral("module-edit-save"));
        QTRY_COMPARE(scene.text(QStringLiteral("module-error-title")), QStringLiteral("请填写主题"));
        scene.type(QStringLiteral("module-input-title"), QStringLiteral("周例会"));
        QTRY_VERIFY(!scene.item(QStringLiteral("module-error-title")));
        scene.click(QStringLiteral("module-edit-save"));
        QTRY_VERIFY(!scene.item(QStringLiteral("module-edit-sheet")));
        QTRY_COMPARE(scene.text(QStringLiteral("module-count")), QStringLiteral("共 3 条"));
    }

    void aDocumentFormSwapsItsDirectionFieldsAndTheGuardAsksBeforeLosingText()
    {
        Scene scene(1280, 860);
        QVERIFY(
            scene.load(QStringLiteral("ModuleListView.qml"), {{QStringLiteral("module"), QStringLiteral("document")}}));
        QTRY_COMPARE(scene.text(QStringLiteral("module-empty-title")), QStringLiteral("还没有记录"));
        scene.click(QStringLiteral("module-empty-create"));
        QTRY_COMPARE(scene.text(QStringLiteral("module-edit-heading")), QStringLiteral("新建文件收发记录"));
        // A new document starts as 收文: the receipt shows, the send scope does not.
        QVERIFY(scene.item(QStringLiteral("module-field-receipt")));
        QVERIFY(!scene.item(QStringLiteral("module-field-sendScope")));
        QVERIFY(scene.item(QStringLiteral("doc-cat-chips")));
        scene.click(QStringLiteral("module-chip-direction-发文"));
        QTRY_VERIFY(scene.item(QStringLiteral("module-field-sendScope")));
        QVERIFY(!scene.item(QStringLiteral("module-field-receipt")));

        scene.type(QStringLiteral("module-input-title"), QStringLiteral("转发督查通报"));
        scene.click(QStringLiteral("module-edit-close"));
        QTRY_VERIFY(scene.item(QStringLiteral("unsaved-form-dialog")));
        scene.click(QStringLiteral("unsaved-form-stay"));
        QTRY_VERIFY(!scene.item(QStringLiteral("unsaved-form-dialog")));
        QVERIFY(scene.item(QStringLiteral("module-edit-sheet")));
        scene.saveScreen(QStringLiteral("module_edit_document_1280_light.png"));
        scene.click(QStringLiteral("module-edit-close"));
        QTRY_VERIFY(scene.item(QStringLiteral("unsaved-form-discard")));
        scene.click(QStringLiteral("unsaved-form-discard"));
        QTRY_VERIFY(!scene.item(QStringLiteral("module-edit-sheet")));
        QVERIFY(scene.records(WorkModule::document).empty());
    }

    // On the usual laptop screens the new-record sheets of the longest forms (外出 with its
    // photo section, 文件收发) show 创建记录 inside their card and the window, without a scroll.
    void theLongFormsKeepTheirCreateButtonInView_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QSize>("window");
        for (const char *module : {"trip", "document"}) {
            for (const QSize window : {QSize(1366, 768), QSize(1440, 900)})
                QTest::addRow("%s at %dx%d", module, window.width(), window.height())
                    << QString::fromLatin1(module) << window;
        }
    }

    void theLongFormsKeepTheirCreateButtonInView()
    {
        QFETCH(QString, module);
        QFETCH(QSize, window);
        Scene scene(window.width(), window.height());
        QVERIFY(scene.load(QStringLiteral("ModuleListView.qml"), {{QStringLiteral("module"), module}}));
        scene.click(QStringLiteral("module-empty-create"));
        QTRY_VERIFY(scene.item(QStringLiteral("module-edit-save")));
        QVERIFY(scene.waitPolished());
        QCOMPARE(scene.text(QStringLiteral("module-edit-save-label")), QStringLiteral("创建记录"));
        QQuickItem *save = scene.item(QStringLiteral("module-edit-save"));
        QQuickItem *panel = scene.item(QStringLiteral("module-edit-panel"));
        const QRectF button = save->mapRectToScene(QRectF(0, 0, save->width(), save->height()));
        const QRectF card = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
        QVERIFY2(card.contains(button) && QRectF(QPointF(0, 0), window).contains(button),
                 qPrintable(QStringLiteral("button %1,%2 %3x%4 in a card to %5")
                                .arg(button.x())
                                .arg(button.y())
                                .arg(button.width())
                                .arg(button.height())
                                .arg(card.bottom())));
        QVERIFY(
            scene.shot(QStringLiteral("module_edit_%1_%2x%3").arg(module).arg(window.width()).arg(window.height())));
    }

    void aTitlePastItsLimitIsCountedAndRefusedUnderItsField()
    {
        Scene scene(1280, 860);
        QVERIFY(
            scene.load(QStringLiteral("ModuleListView.qml"), {{QStringLiteral("module"), QStringLiteral("meeting")}}));
        QTRY_VERIFY(scene.item(QStringLiteral("module-empty-create")));
        scene.click(QStringLiteral("module-empty-create"));
        QTRY_COMPARE(scene.text(QStringLiteral("module-edit-heading")), QStringLiteral("新建会议记录"));
        QVERIFY(!scene.item(QStringLiteral("module-count-title")));
        scene.type(QStringLiteral("module-input-title"), QString(201, u'会'));
        QTRY_COMPARE(scene.text(QStringLiteral("module-count-title")), QStringLiteral("201/200"));
        scene.click(QStringLiteral("module-edit-save"));
        QTRY_COMPARE(scene.text(QStringLiteral("module-error-title")), QStringLiteral("主题不能超过 200 字"));
        QVERIFY(scene.item(QStringLiteral("module-edit-sheet")));
        scene.saveScreen(QStringLiteral("module_edit_title_too_long_1280_light.png"));
        QVERIFY(scene.records(WorkModule::meeting).empty());
        // Shortened, the message goes with the next keystroke and the record saves.
        scene.item(QStringLiteral("module-input-title"))->setProperty("text", QString(200, u'会'));
        QTRY_VERIFY(!scene.item(QStringLiteral("module-error-title")));
        QCOMPARE(scene.text(QStringLiteral("module-count-title")), QStringLiteral("200/200"));
        scene.click(QStringLiteral("module-edit-save"));
        QTRY_VERIFY(!scene.item(QStringLiteral("module-edit-sheet")));
        QCOMPARE(scene.records(WorkModule::meeting).size(), size_t(1));
        QCOMPARE(scene.records(WorkModule::meeting)[0].title(), QString(200, u'会'));
    }

    // The seal form keeps still while the clerk types, on the phone and the desktop: the next
    // field stays under the pointer and the panel keeps its size, also when typing clears the
    // message that a save left under a field.
    void theSealFormKeepsItsFieldsInPlaceWhileTyping()
    {
        for (const int width : {400, 1280}) {
            Scene scene(width, 860);
            QVERIFY(
                scene.load(QStringLiteral("ModuleListView.qml"), {{QStringLiteral("module"), QStringLiteral("seal")}}));
            QTRY_VERIFY(scene.item(QStringLiteral("module-empty-create")));
            scene.click(QStringLiteral("module-empty-create"));
            QTRY_COMPARE(scene.text(QStringLiteral("module-edit-heading")), QStringLiteral("新建用章记录"));
            struct Step
            {
                const char *field;  // typed into
                const char *next;   // the field below it
                QString keys;
                bool saveFirst;  // the save button is pressed before, leaving messages
            };
            const Step steps[] = {
                {"user", "title", QStringLiteral("张明"), false},
                {"title", "approver", QStringLiteral("党建材料用章"), true},
                {"approver", "remark", QStringLiteral("李主任"), false},
                {"remark", "", QStringLiteral("一式三份"), false},
            };
            QQuickItem *panel = scene.item(QStringLiteral("module-edit-panel"));
            QVERIFY(panel);
            for (const Step &step : steps) {
                const QString field = QStringLiteral("module-input-") + QString::fromUtf8(step.field);
                if (step.saveFirst) {
                    scene.click(QStringLiteral("module-edit-save"));
                    QTRY_COMPARE(scene.text(QStringLiteral("module-error-title")), QStringLiteral("请填写文件名称"));
                }
                QVERIFY(QQuickTest::qWaitForPolish(&scene.window));
                QQuickItem *next = *step.next
                                       ? scene.item(QStringLiteral("module-input-") + QString::fromUtf8(step.next))
                                       : scene.item(QStringLiteral("module-edit-save"));
                QVERIFY(next);
                const QPointF nextAt = next->mapToScene(QPointF(0, 0));
                const QRectF panelBox = panel->mapRectToScene(panel->boundingRect());
                QQuickItem *editor = findShownItem(scene.item(field), QStringLiteral("formTextEditor"));
                QVERIFY(editor);
                editor->forceActiveFocus();
                moduleTypeKeys(scene.window, step.keys);
                QTRY_COMPARE(editor->property("text").toString(), step.keys);
                QVERIFY(QQuickTest::qWaitForPolish(&scene.window));
                QCOMPARE(next->mapToScene(QPointF(0, 0)), nextAt);
                QCOMPARE(panel->mapRectToScene(panel->boundingRect()), panelBox);
            }
            QVERIFY(!scene.item(QStringLiteral("module-error-title")));
            scene.click(QStringLiteral("module-edit-save"));
            QTRY_VERIFY(!scene.item(QStringLiteral("module-edit-sheet")));
            QCOMPARE(scene.records(WorkModule::seal).size(), size_t(1));
            QCOMPARE(scene.records(WorkModule::seal)[0].title(), QStringLiteral("党建材料用章"));
        }
    }

    void theDetailPageDeletesAfterAskingAndAMissingRecordSaysSo()
    {
        Scene scene(400, 860);
        const qint64 id = scene.addRecord(
            WorkModule::trip, QStringLiteral("社工站建设调研"), at(3, 6, 9),
            QStringLiteral(
                R"({"title":"社工站建设调研","type":"外出调研","place":"城东社工站","members":"张三、李四","summary":"走访三个站点，了解运营情况","useCar":"是"})"));
        QVERIFY(scene.load(QStringLiteral("ModuleDetailPage.qml"), {{QStringLiteral("moduleItemId"), double(id)}}));
        QTRY_COMPARE(scene.text(QStringLiteral("module-detail-page-title")), QStringLiteral("外出详情"));
        QCOMPARE(scene.text(QStringLiteral("module-detail-title")), QStringLiteral("社工站建设调研"));
        QVERIFY(scene.text(QStringLiteral("module-detail-date")).startsWith(QStringLiteral("03-06 周五 09:00")));

        QSignalSpy pops(scene.container->shell().navigator(), &AppNavigator::popRequested);
        scene.click(QStringLiteral("module-detail-delete"));
        QTRY_VERIFY(scene.item(QStringLiteral("module-delete-cancel")));
        QCOMPARE(scene.text(QStringLiteral("confirmTitle")), QStringLiteral("删除外出记录"));
        scene.click(QStringLiteral("module-delete-cancel"));
        QTRY_VERIFY(!scene.item(QStringLiteral("module-delete-cancel")));
        QVERIFY(scene.record(id).has_value());
        scene.click(QStringLiteral("module-detail-delete"));
        QTRY_VERIFY(scene.item(QStringLiteral("module-delete-ok")));
        scene.click(QStringLiteral("module-delete-ok"));
        QTRY_COMPARE(pops.size(), 1);
        QVERIFY(!scene.record(id).has_value());
        QTRY_COMPARE(scene.text(QStringLiteral("module-detail-status")), QStringLiteral("记录不存在"));
    }

    void theDesktopListOpensARecordInASheetThatClosesWhenTheRecordIsDeleted()
    {
        Scene scene(1280, 860);
        const qint64 id =
            scene.addRecord(WorkModule::seal, QStringLiteral("党建材料用章"), at(3, 6, 10),
                            QStringLiteral(R"({"title":"党建材料用章","user":"王五","approver":"赵六"})"));
        QVERIFY(scene.load(QStringLiteral("ModuleListView.qml"),
                           {{QStringLiteral("module"), QStringLiteral("seal")}, {QStringLiteral("inSheet"), true}}));
        const QString row = QStringLiteral("module-row-%1").arg(id);
        QTRY_VERIFY(scene.item(row));
        scene.click(row);
        QTRY_VERIFY(scene.item(QStringLiteral("module-detail-sheet")));
        QTRY_COMPARE(scene.text(QStringLiteral("module-detail-title")), QStringLiteral("党建材料用章"));
        scene.saveScreen(QStringLiteral("module_detail_sheet_1280_light.png"));
        scene.click(QStringLiteral("module-detail-delete"));
        QTRY_VERIFY(scene.item(QStringLiteral("module-delete-ok")));
        scene.click(QStringLiteral("module-delete-ok"));
        QTRY_VERIFY(!scene.item(QStringLiteral("module-detail-sheet")));
        QTRY_VERIFY(!scene.item(row));
        QTRY_COMPARE(scene.text(QStringLiteral("module-empty-title")), QStringLiteral("还没有记录"));
    }

    void rendersTheModuleScreensNarrowAndWideInBothThemes()
    {
        for (const bool dark : {false, true}) {
            for (const int width : {400, 1280}) {
                const QString suffix = QStringLiteral("_%1_%2.png").arg(width).arg(dark ? "dark" : "light");
                Scene scene(width, 860, dark);
                const qint64 first = scene.addRecord(
                    WorkModule::supply, QStringLiteral("医用口罩"), at(3, 6, 10, 20),
                    QStringLiteral(
                        R"({"title":"医用口罩","spec":"N95","qty":"200","kind":"入库","sourceUnit":"区卫健委","handler":"王五","remark":"放二楼库房，按科室领用"})"));
                scene.addRecord(WorkModule::supply, QStringLiteral("A4 打印纸"), at(3, 4, 15, 0),
                                QStringLiteral(R"({"title":"A4 打印纸","spec":"70g","qty":"20","kind":"领用"})"));
                scene.addRecord(WorkModule::supply, QStringLiteral("应急手电"), at(3, 1, 9, 0));
                QVERIFY(scene.load(QStringLiteral("ModuleListPage.qml"),
                                   {{QStringLiteral("module"), QStringLiteral("supply")}}));
                QTRY_VERIFY(scene.item(QStringLiteral("module-row-%1").arg(first)));
                scene.saveScreen(QStringLiteral("module_list") + suffix);

                scene.click(QStringLiteral("topbar-plus-btn"));
                QTRY_VERIFY(scene.item(QStringLiteral("module-edit-sheet")));
                scene.click(QStringLiteral("module-edit-save"));
                QTRY_VERIFY(scene.item(QStringLiteral("module-error-qty")));
                scene.saveScreen(QStringLiteral("module_edit") + suffix);
            }
        }
        for (const bool dark : {false, true}) {
            Scene scene(400, 860, dark);
            const qint64 id = scene.addRecord(
                WorkModule::document, QStringLiteral("转发省市督查通报"), at(3, 6, 9),
                QStringLiteral(
                    R"({"title":"转发省市督查通报","no":"明电〔2026〕45号","direction":"收文","secret":"内部","sourceUnit":"市政府办","docKind":"通报","handler":"李四","receipt":"待回执","remark":"周五前回执，抄送各科室"})"));
            QVERIFY(scene.load(QStringLiteral("ModuleDetailPage.qml"), {{QStringLiteral("moduleItemId"), double(id)}}));
            QTRY_VERIFY(scene.item(QStringLiteral("module-detail-title")));
            scene.saveScreen(QStringLiteral("module_detail_400_%1.png").arg(dark ? "dark" : "light"));
        }
        // A trip record's form with its site-photo button.
        Scene trip(400, 860);
        QVERIFY(trip.load(QStringLiteral("ModuleListPage.qml"), {{QStringLiteral("module"), QStringLiteral("trip")}}));
        trip.click(QStringLiteral("topbar-plus-btn"));
        QTRY_VERIFY(trip.item(QStringLiteral("trip-form-photo-btn")));
        trip.saveScreen(QStringLiteral("module_edit_trip_400_light.png"));
    }
};

LEDRA_QTEST_MAIN(ModuleScreensTest)
#include "module_screens_test.moc"
