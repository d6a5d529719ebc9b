// The sheets and dialogs over a page, over a container on a temporary home: each one takes
// the focus when it opens, Escape closes it through its own close (a form with changes asks
// first) and never reaches the page beneath, the focus goes back to the page, and an overlay
// follows the window's size; a sheet whose opener goes closes with it, asking about unsaved
// changes and never dropping a save; a pushed page hides the open layers until it is popped.
// Tab goes round the controls of the topmost layer only, the ring round each shown whole;
// Escape closes the topmost layer wherever the focus rests; a layer opened under an open one
// is raised above it; a dialog made by another item's file goes with that item. Nothing
// beneath an open layer takes the hover, nor right after a layer goes while the pointer rests.
#include "app_fixture.h"
#include "support/screen_scene.h"
#include "find_item.h"
#include "design_system/window_layers.h"
#include "providers/app_navigator.h"
#include "support/drawn_above.h"
#include "support/qt_test_main.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A page that leaves on Escape as every pushed page does, and opens one sheet or dialog of
// each kind by name.
const char kLayersHarness[] = R"(
import QtQuick
import Ledra

Item {
    id: page
    objectName: "layers-page"
    focus: true
    Keys.onEscapePressed: Providers.navigator.back()

    readonly property Item host: Window.window ? Window.window.contentItem : page
    readonly property alias panel: panelPlace.item
    property int underClicks: 0
    property int deletions: 0

    // A button of the page that acts at once, under whatever layer is open.
    Rectangle {
        objectName: "layers-under-button"
        width: 120; height: 60
        MouseArea { anchors.fill: parent; onClicked: page.underClicks++ }
    }
    // A control of the page that the keyboard reaches while nothing lies over it.
    Rectangle {
        objectName: "layers-under-control"
        y: 80; width: 120; height: 40
        TapArea { anchors.fill: parent; onClicked: page.underClicks++ }
    }
    // Where the page shows a hover (a tooltip, a highlight), under whatever layer is open.
    MouseArea {
        objectName: "layers-under-hover"
        y: 140; width: 120; height: 60
        hoverEnabled: true
        acceptedButtons: Qt.NoButton
    }

    function open(kind: string): var {
        const overlay = { width: page.host.width, height: page.host.height, opener: page };
        switch (kind) {
        case "task-edit": return TaskSheets.showTaskEdit(page, { minimal: true });
        case "module-edit": return ModuleSheets.showEdit(page, { module: "meeting" });
        case "category-rules": return TaskSheets.showCategoryRules(page);
        case "notify-templates": return ReportScreens.showNotifyTemplates(page);
        case "about": return about.createObject(page.host, overlay);
        case "sync-status": return syncStatus.createObject(page.host, overlay);
        case "search": return search.createObject(page.host, overlay);
        case "cabinet-actions":
            return cabinetActions.createObject(page.host, Object.assign({ objectName: "fm-folder-actions", title: "人事", subtitle: "文件夹操作", rows: [] }, overlay));
        case "confirm": confirm.ask(); return confirm;
        case "delete-tasks": {
            const dialog = deleteTasks.createObject(page.host, overlay);
            dialog.confirmed.connect(() => page.deletions++);
            return dialog;
        }
        case "records-categories": {
            const sheet = recordsCategories.createObject(page.host);
            sheet.closed.connect(() => sheet.destroy());
            return sheet;
        }
        case "quick-add": quickAdd.open("2026-02-12", "快录 · 02-12"); return quickAdd;
        case "doc-template-edit": return ReportScreens.showDocTemplateEdit(panelPlace.item, panelPlace.item.panel, {});
        case "module-edit-from-opener": return ModuleSheets.showEdit(openerPlace.item, { module: "meeting" });
        case "viewer": return viewer.createObject(page.host, { attachmentId: 7, name: "提纲.docx", opener: page });
        }
        return null;
    }
    function dropOpener() { openerPlace.active = false; }
    function dropPanel() { panelPlace.active = false; }

    function openSettingsGroup() { hub.openGroup("data/DataManagementPage.qml", { showRecycleBin: true, showImport: false }); }
    SettingsHub { id: hub; visible: false; showLogout: false }
    Component { id: about; SettingsAboutDialog {} }
    Component { id: recordsCategories; RecordsCategorySheet {} }
    QuickAddTypeSheet { id: quickAdd; parent: page.host }
    Component { id: syncStatus; SyncStatusSheet {} }
    Component { id: search; GlobalSearchSheet {} }
    Component { id: cabinetActions; CabinetActionsSheet {} }
    Component { id: deleteTasks; DeleteTasksDialog {} }
    Component { id: viewer; AttachmentZoomDialog {} }
    AppConfirmDialog { id: confirm; objectName: "layers-confirm"; parent: page.host; title: "删除记录" }

    Loader { id: openerPlace; width: 10; height: 10; sourceComponent: Item { objectName: "layers-opener" } }
    Loader { id: panelPlace; width: page.width; height: page.height; sourceComponent: DocTemplatePanel {} }
}
)";

// An item whose own file makes a question over the window, naming no opener: the question
// is made from the Component declared here, and goes when this item goes.
const char kMakerHarness[] = R"(
import QtQuick
import Ledra

Item {
    id: maker
    objectName: "layers-maker"
    function make() {
        const question = made.createObject(maker.Window.window.contentItem);
        question.ask();
    }
    Component {
        id: made
        AppConfirmDialog { objectName: "layers-made-question"; title: "删除记录" }
    }
}
)";

// A button under a layer that a tap outside closes; the button may be the layer's toggle.
const char kBarrierHarness[] = R"(
import QtQuick
import Ledra

Item {
    id: page
    property int clicks: 0
    property int dismissals: 0
    property bool buttonToggles: false

    Rectangle {
        id: button
        objectName: "under-button"
        x: 20; y: 20; width: 80; height: 40
        MouseArea { anchors.fill: parent; onClicked: page.clicks++ }
    }
    Item {
        id: layer
        objectName: "barrier-layer"
        anchors.fill: parent
        z: 900
        DismissBarrier {
            toggles: page.buttonToggles ? [button] : []
            onDismissed: {
                page.dismissals++;
                layer.visible = false;
            }
        }
    }
}
)";

// The harness over a container on the program's own clock and timers, in an active window.
class LayersScene : public ScreenScene
{
public:
    LayersScene() : ScreenScene(400, 800, false, QDateTime::currentDateTime())
    {
        makeContainer(AppFixture::realTime);
        QQmlComponent component(&engine);
        component.setData(kLayersHarness, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/LayersHarness.qml")));
        // Only the harness's own layers lie on the window.
        if (show(component, {}, false))
            window.requestActivate();
    }

    bool ready() { return page() && QTest::qWaitForWindowActive(&window) && page()->hasActiveFocus(); }

    QQuickItem *open(const QString &kind)
    {
        QVariant opened;
        QMetaObject::invokeMethod(page(), "open", Q_RETURN_ARG(QVariant, opened), Q_ARG(QString, kind));
        return opened.value<QQuickItem *>();
    }

    // The window's top item that holds `inner`: the layer it lies in.
    QQuickItem *layerOf(QQuickItem *inner) const
    {
        QQuickItem *at = inner;
        while (at && at->parentItem() && at->parentItem() != window.contentItem())
            at = at->parentItem();
        return at;
    }

    bool focusIn(QQuickItem *layer) const
    {
        QQuickItem *focused = window.activeFocusItem();
        return layer && focused && (focused == layer || layer->isAncestorOf(focused));
    }

    void escape() { QTest::keyClick(&window, Qt::Key_Escape); }
    void tab(bool forward = true)
    {
        QTest::keyClick(&window, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    }

    // Makes the maker harness inside the page.
    QQuickItem *makeMaker()
    {
        QQmlComponent component(&engine);
        component.setData(kMakerHarness, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/MakerHarness.qml")));
        auto *maker = qobject_cast<QQuickItem *>(component.create());
        if (maker)
            maker->setParentItem(page());
        return maker;
    }

    // Clicks the named item once its middle lies in the window: a sheet that is still sliding
    // or scrolling into place can hold its button below the window's edge for a moment; a
    // clerk clicks it once it shows.
    void clickInWindow(const QString &name)
    {
        QQuickItem *target = item(name);
        QVERIFY2(target, qPrintable(name));
        QTRY_VERIFY2(QRect(QPoint(), window.size()).contains(centreOf(target)), qPrintable(name));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(target));
    }

    // Commits the text into the named field as an input method does.
    void commitText(const QString &field, const QString &value)
    {
        QVERIFY2(commitTextInto(window.contentItem(), field, value), qPrintable(field));
    }
};

}  // namespace

class WindowLayersTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void everySheetTakesTheFocusAndClosesOnEscapeWithoutLeavingThePage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("marker");
        QTest::newRow("task edit sheet") << "task-edit"
                                         << "task-edit-sheet";
        QTest::newRow("module edit sheet") << "module-edit"
                                           << "module-edit-sheet";
        QTest::newRow("category rules sheet") << "category-rules"
                                              << "category-rules-sheet";
        QTest::newRow("notify template sheet") << "notify-templates"
                                               << "notify-template-sheet";
        QTest::newRow("settings dialog") << "about"
                                         << "settings-about-dialog";
        QTest::newRow("sync status sheet") << "sync-status"
                                           << "sync-status-sheet";
        QTest::newRow("search sheet") << "search"
                                      << "global-search-field";
        QTest::newRow("cabinet sheet") << "cabinet-actions"
                                       << "fm-folder-actions";
        QTest::newRow("confirmation") << "confirm"
                                      << "layers-confirm";
        QTest::newRow("records category sheet") << "records-categories"
                                                << "records-cat-sheet";
        QTest::newRow("calendar quick entry sheet") << "quick-add"
                                                    << "cal-quick-add-sheet";
    }

    void everySheetTakesTheFocusAndClosesOnEscapeWithoutLeavingThePage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, marker);
        LayersScene scene;
        QVERIFY(scene.ready());
        QSignalSpy pops(scene.container->shell().navigator(), &AppNavigator::popRequested);

        QVERIFY(scene.open(kind));
        QTRY_VERIFY(scene.item(marker));
        QQuickItem *layer = scene.layerOf(scene.item(marker));
        QTRY_VERIFY(scene.focusIn(layer));
        QVERIFY(WindowLayers::anyOpen(scene.page()));
        QVERIFY(!scene.container->shell().navigator()->back());

        // Laid over the window, it keeps to the window's size.
        scene.window.resize(380, 700);
        QTRY_COMPARE(layer->size(), QSizeF(380, 700));

        scene.escape();
        QTRY_VERIFY(!scene.item(marker));
        QCOMPARE(pops.size(), 0);
        QTRY_VERIFY(scene.page()->hasActiveFocus());
        QVERIFY(!WindowLayers::anyOpen(scene.page()));

        // With nothing open, Escape leaves the page.
        scene.escape();
        QCOMPARE(pops.size(), 1);
    }

    // The pointer rests on a hover of the page when a layer opens over it: the page lets go of
    // the hover, and takes none while the pointer moves over the layer; once the layer has gone
    // the page takes none where the pointer still rests (the clerk pointed at what went), and
    // takes it again as soon as the pointer moves.
    void nothingBeneathALayerTakesTheHoverNorRightAfterItGoes_data()
    {
        everySheetTakesTheFocusAndClosesOnEscapeWithoutLeavingThePage_data();
    }

    void nothingBeneathALayerTakesTheHoverNorRightAfterItGoes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, marker);
        LayersScene scene;
        QVERIFY(scene.ready());
        QQuickItem *under = scene.item(QStringLiteral("layers-under-hover"));
        const auto hovered = [under] { return under->property("containsMouse").toBool(); };
        const QPoint at = LayersScene::centreOf(under);
        // From elsewhere: a move to where the pointer already is (an earlier case) is no move.
        QTest::mouseMove(&scene.window, at - QPoint(20, 20));
        QTest::mouseMove(&scene.window, at);
        QTRY_VERIFY(hovered());

        QVERIFY(scene.open(kind));
        QTRY_VERIFY(scene.item(marker));
        QTRY_VERIFY(!hovered());
        QVERIFY(scene.waitStill());
        QTest::mouseMove(&scene.window, at + QPoint(4, 3));
        QVERIFY(scene.waitPolished());
        QVERIFY(!hovered());

        scene.escape();
        QTRY_VERIFY(!scene.item(marker));
        // The window hovers again under the resting pointer at the frames after the layer went.
        QVERIFY(scene.waitFrames());
        QVERIFY(!hovered());
        QTest::mouseMove(&scene.window, at);
        QTRY_VERIFY(hovered());
    }

    // A click outside a layer closes it; in a wide window (the desktop) the click goes on to
    // what it was aimed at, unless that is the control that opened the layer; in a narrow one
    // (the phone) it only closes the layer.
    void aClickOnTheBarrierClosesTheLayerAndActsBeneathOnTheDesktop_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("buttonToggles");
        QTest::addColumn<int>("clicks");
        QTest::newRow("desktop") << 1280 << false << 1;
        QTest::newRow("desktop, on the toggle") << 1280 << true << 0;
        QTest::newRow("phone") << 400 << false << 0;
    }

    void aClickOnTheBarrierClosesTheLayerAndActsBeneathOnTheDesktop()
    {
        QFETCH(int, width);
        QFETCH(bool, buttonToggles);
        QFETCH(int, clicks);
        // The harness reaches no provider: the scene's home stays without a container.
        ScreenScene scene(width, 600, false, QDateTime::currentDateTime());
        QQmlComponent component(&scene.engine);
        component.setData(kBarrierHarness, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/BarrierHarness.qml")));
        QQuickItem *page = scene.show(component, {{QStringLiteral("buttonToggles"), buttonToggles}}, false);
        QVERIFY(page);
        QQuickWindow &window = scene.window;

        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(60, 40));
        QTRY_COMPARE(page->property("dismissals").toInt(), 1);
        QVERIFY(!findItem(window.contentItem(), QStringLiteral("barrier-layer"))->isVisible());
        // The click reached nothing below: a time in which it would have been counted.
        QTest::qWait(50);
        QCOMPARE(page->property("clicks").toInt(), clicks);
        QCOMPARE(page->property("dismissals").toInt(), 1);
    }

    // A question in a wide window: a click outside it, on a button of the page or on the form
    // that asked, answers no and goes no further (the page's button does not act, the form does
    // not ask again); the next click acts.
    void aClickOutsideAQuestionAnswersNoAndGoesNoFurther_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("form");
        QTest::newRow("confirmation") << "confirm"
                                      << "layers-confirm" << QString();
        QTest::newRow("delete question") << "delete-tasks"
                                         << "batch-delete-text" << QString();
        QTest::newRow("unsaved changes") << "module-edit"
                                         << "unsaved-form-dialog"
                                         << "module-edit-sheet";
    }

    void aClickOutsideAQuestionAnswersNoAndGoesNoFurther()
    {
        QFETCH(QString, kind);
        QFETCH(QString, marker);
        QFETCH(QString, form);
        LayersScene scene;
        QVERIFY(scene.ready());
        scene.window.resize(1280, 800);
        QTRY_COMPARE(scene.window.contentItem()->width(), 1280.0);
        QVERIFY(scene.open(kind));
        if (!form.isEmpty()) {
            QTRY_VERIFY(scene.item(form));
            scene.commitText(QStringLiteral("module-input-title"), QStringLiteral("周例会"));
            scene.escape();
        }
        QTRY_VERIFY(scene.item(marker));
        QQuickItem *button = scene.item(QStringLiteral("layers-under-button"));
        QVERIFY(button);
        const QPoint onButton = button->mapToScene(QPointF(60, 30)).toPoint();

        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, onButton);
        QTRY_VERIFY(!scene.item(marker));
        // It stays gone and nothing below was clicked: a time in which either would show.
        QTest::qWait(100);
        QVERIFY(!scene.item(marker));
        QCOMPARE(scene.page()->property("underClicks").toInt(), 0);
        QCOMPARE(scene.page()->property("deletions").toInt(), 0);
        if (!form.isEmpty()) {
            QVERIFY(scene.item(form));
            return;
        }
        QTRY_VERIFY(!WindowLayers::anyOpen(scene.page()));
        QTest::mouseClick(&scene.window, Qt::LeftButton, {}, onButton);
        QTRY_COMPARE(scene.page()->property("underClicks").toInt(), 1);
    }

    // Escape on a form with changes asks first; Escape on the question keeps editing.
    void escapeOnAChangedFormAsksAndEscapeOnTheQuestionKeepsEditing()
    {
        LayersScene scene;
        QVERIFY(scene.ready());
        QVERIFY(scene.open(QStringLiteral("module-edit")));
        QTRY_VERIFY(scene.item(QStringLiteral("module-edit-sheet")));
        scene.commitText(QStringLiteral("module-input-title"), QStringLiteral("周例会"));
        QQuickItem *sheet = scene.item(QStringLiteral("module-edit-sheet"));
        QTRY_VERIFY(scene.focusIn(sheet));

        scene.escape();
        QTRY_VERIFY(scene.item(QStringLiteral("unsaved-form-dialog")));
        QTRY_VERIFY(scene.focusIn(scene.item(QStringLiteral("unsaved-form-dialog"))));
        scene.escape();
        QTRY_VERIFY(!scene.item(QStringLiteral("unsaved-form-dialog")));
        QVERIFY(scene.item(QStringLiteral("module-edit-sheet")));
        QTRY_VERIFY(scene.focusIn(sheet));

        scene.escape();
        QTRY_VERIFY(scene.item(QStringLiteral("unsaved-form-discard")));
        scene.clickInWindow(QStringLiteral("unsaved-form-discard"));
        QTRY_VERIFY(!scene.item(QStringLiteral("module-edit-sheet")));
        QTRY_VERIFY(scene.page()->hasActiveFocus());
    }

    // The item that opened a sheet goes: a clean sheet closes; one with changes asks, and
    // a save after "继续编辑" still reaches the stored list.
    void aSheetGoesWithItsOpenerAndAKeptFormStillSaves()
    {
        LayersScene scene;
        QVERIFY(scene.ready());
        QVERIFY(scene.open(QStringLiteral("module-edit-from-opener")));
        QTRY_VERIFY(scene.item(QStringLiteral("module-edit-sheet")));
        QMetaObject::invokeMethod(scene.page(), "dropOpener");
        QTRY_VERIFY(!scene.item(QStringLiteral("module-edit-sheet")));

        QTRY_VERIFY(scene.container->reports().docTemplatesProvider().hasValue());
        QVERIFY(scene.open(QStringLiteral("doc-template-edit")));
        QTRY_VERIFY(scene.item(QStringLiteral("doc-template-edit-sheet")));
        scene.commitText(QStringLiteral("doc-template-name"), QStringLiteral("值班通知"));
        scene.commitText(QStringLiteral("doc-template-body"), QStringLiteral("{{标题}}\n{{内容}}"));
        QMetaObject::invokeMethod(scene.page(), "dropPanel");
        QTRY_VERIFY(scene.item(QStringLiteral("unsaved-form-stay")));
        scene.clickInWindow(QStringLiteral("unsaved-form-stay"));
        QTRY_VERIFY(!scene.item(QStringLiteral("unsaved-form-stay")));
        scene.clickInWindow(QStringLiteral("doc-template-save"));
        QTRY_VERIFY(!scene.item(QStringLiteral("doc-template-edit-sheet")));
        const auto names = [&scene] {
            QStringList out;
            for (const DocTemplate &item : scene.container->reports().docTemplatesProvider().valueOrEmpty())
                out << item.name;
            return out;
        };
        QTRY_VERIFY(names().contains(QStringLiteral("值班通知")));
    }

    // The settings group dialog of a wide window stays for the user's return from a page
    // opened from it (the recycle bin), and closes on Escape then.
    void theSettingsGroupDialogIsThereAgainAfterThePageOpenedFromIt()
    {
        LayersScene scene;
        QVERIFY(scene.ready());
        scene.window.resize(900, 800);
        QTRY_COMPARE(scene.window.contentItem()->width(), 900.0);
        QMetaObject::invokeMethod(scene.page(), "openSettingsGroup");
        QTRY_VERIFY(scene.item(QStringLiteral("settings-recycle-bin-entry")));
        QQuickItem *dialog = scene.layerOf(scene.item(QStringLiteral("settings-recycle-bin-entry")));
        QTRY_VERIFY(scene.focusIn(dialog));

        QSignalSpy pushes(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        scene.clickInWindow(QStringLiteral("settings-recycle-bin-entry"));
        QTRY_COMPARE(pushes.size(), 1);
        QVERIFY(pushes[0][0].toUrl().toString().endsWith(QStringLiteral("RecycleBinPage.qml")));
        QVERIFY(!dialog->isVisible());
        QVERIFY(scene.container->shell().navigator()->back());
        QTRY_VERIFY(scene.item(QStringLiteral("settings-recycle-bin-entry")));
        QTRY_VERIFY(scene.focusIn(dialog));
        // Laid over the window, it follows a narrower window too.
        scene.window.resize(700, 600);
        QTRY_COMPARE(dialog->size(), QSizeF(700, 600));

        scene.escape();
        QTRY_VERIFY(!scene.item(QStringLiteral("settings-recycle-bin-entry")));
        QTRY_VERIFY(scene.page()->hasActiveFocus());
    }

    // A page pushed from an open dialog hides it; coming back shows it again, focused.
    void aPagePushedOverADialogHidesItUntilThePageIsPopped()
    {
        LayersScene scene;
        QVERIFY(scene.ready());
        AppNavigator *navigator = scene.container->shell().navigator();
        QVERIFY(scene.open(QStringLiteral("about")));
        QTRY_VERIFY(scene.item(QStringLiteral("settings-about-dialog")));
        QQuickItem *dialog = scene.layerOf(scene.item(QStringLiteral("settings-about-dialog")));

        QVERIFY(navigator->push(QStringLiteral("/changelog")));
        QVERIFY(!dialog->isVisible());
        QVERIFY(!WindowLayers::anyOpen(scene.page()));
        // Escape now belongs to the page on top.
        QVERIFY(navigator->back());
        QTRY_VERIFY(dialog->isVisible());
        QTRY_VERIFY(scene.focusIn(dialog));
        QVERIFY(!navigator->back());

        scene.escape();
        QTRY_VERIFY(!scene.item(QStringLiteral("settings-about-dialog")));
    }

    // Tab and Shift+Tab go round the fields and buttons of the open layer and nothing else:
    // the page's own control beneath is never reached, each control reached shows that it
    // holds the focus, the named controls are among them, and the round closes on itself.
    void tabGoesRoundTheControlsOfTheLayerOnly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("task edit sheet") << "task-edit"
                                         << "task-edit-sheet"
                                         << QStringList{"task-edit-close", "task-edit-title-field",
                                                        "task-edit-more-toggle", "task-edit-save"};
        QTest::newRow("module edit sheet") << "module-edit"
                                           << "module-edit-sheet" << QStringList{"module-input-title"};
        QTest::newRow("settings dialog") << "about"
                                         << "settings-about-dialog" << QStringList{"feedback_copy_btn"};
        QTest::newRow("search sheet") << "search"
                                      << "global-search-field" << QStringList{"global-search-field"};
        QTest::newRow("confirmation") << "confirm"
                                      << "layers-confirm" << QStringList{"confirm-cancel", "confirm-ok"};
        QTest::newRow("delete question") << "delete-tasks"
                                         << "batch-delete-text"
                                         << QStringList{"batch-delete-cancel", "batch-delete-ok"};
        QTest::newRow("calendar quick entry sheet") << "quick-add"
                                                    << "cal-quick-add-sheet" << QStringList{};
        QTest::newRow("records category sheet") << "records-categories"
                                                << "records-cat-sheet" << QStringList{"records-cat-add-field"};
        QTest::newRow("category rules sheet")
            << "category-rules"
            << "category-rules-sheet" << QStringList{"cat-rule-add-kw", "cat-rule-add-btn"};
        QTest::newRow("notify template sheet") << "notify-templates"
                                               << "notify-template-sheet" << QStringList{"notify-template-new"};
        QTest::newRow("sync status sheet") << "sync-status"
                                           << "sync-status-sheet" << QStringList{};
        QTest::newRow("attachment viewer") << "viewer"
                                           << "ck-zoom-7" << QStringList{"ck-zoom-close-7"};
    }

    void tabGoesRoundTheControlsOfTheLayerOnly()
    {
        QFETCH(QString, kind);
        QFETCH(QString, marker);
        QFETCH(QStringList, controls);
        LayersScene scene;
        QVERIFY(scene.ready());
        scene.window.resize(1280, 800);
        QTRY_COMPARE(scene.window.contentItem()->width(), 1280.0);
        QVERIFY(scene.open(kind));
        QTRY_VERIFY(scene.item(marker));
        QQuickItem *layer = scene.layerOf(scene.item(marker));
        QTRY_VERIFY(scene.focusIn(layer));
        // A sheet fills some of its controls from what it reads (a list of templates, say):
        // the round is walked once they are all there.
        for (const QString &control : std::as_const(controls))
            QTRY_VERIFY2(scene.item(control), qPrintable(control));

        // The names of the item and of what holds it.
        const auto namesOf = [](QQuickItem *item) {
            QStringList names;
            for (QQuickItem *at = item; at; at = at->parentItem())
                names << at->objectName();
            return names;
        };
        QList<QQuickItem *> round;
        QStringList reached;
        for (int step = 0; step < 80; ++step) {
            scene.tab();
            QQuickItem *focused = scene.window.activeFocusItem();
            QVERIFY2(scene.focusIn(layer), qPrintable(QStringLiteral("step %1").arg(step)));
            if (!round.isEmpty() && focused == round.first())
                break;
            QVERIFY2(!round.contains(focused), qPrintable(namesOf(focused).join(QLatin1Char('/'))));
            round << focused;
            reached << namesOf(focused);
            // A text field shows the focus by its caret and border; any other control by the ring.
            const bool text = focused->inherits("QQuickTextInput") || focused->inherits("QQuickTextEdit");
            QQuickItem *ring = findShownItem(focused, QStringLiteral("focusRing"));
            QVERIFY2(text || (ring && ring->parentItem() == focused),
                     qPrintable(namesOf(focused).join(QLatin1Char('/'))));
            // The ring shows whole: nothing that holds it and clips cuts any of it off.
            if (ring) {
                QVERIFY(QQuickTest::qWaitForPolish(&scene.window));
                const QRectF box = ring->mapRectToScene(ring->boundingRect());
                for (QQuickItem *holder = ring->parentItem(); holder; holder = holder->parentItem()) {
                    const QRectF holderBox =
                        holder->mapRectToScene(holder->boundingRect()).adjusted(-0.5, -0.5, 0.5, 0.5);
                    QVERIFY2(!holder->clip() || holderBox.contains(box),
                             qPrintable(namesOf(focused).join(QLatin1Char('/'))));
                }
            }
        }
        QVERIFY(!round.isEmpty());
        QCOMPARE(scene.window.activeFocusItem(), round.first());
        for (const QString &control : std::as_const(controls))
            QVERIFY2(reached.contains(control), qPrintable(control));
        QVERIFY(!reached.contains(QStringLiteral("layers-under-control")));

        // Shift+Tab goes the other way: from the first control to the last.
        scene.tab(false);
        QCOMPARE(scene.window.activeFocusItem(), round.last());
        QCOMPARE(scene.page()->property("underClicks").toInt(), 0);
        QVERIFY(scene.shot(QStringLiteral("layer_tab_%1_1280_light.png").arg(kind)));
    }

    // With nothing open, Tab reaches the page's own controls.
    void tabReachesThePageWhenNoLayerIsOpen()
    {
        LayersScene scene;
        QVERIFY(scene.ready());
        QQuickItem *control = scene.item(QStringLiteral("layers-under-control"));
        for (int step = 0; step < 80 && !control->isAncestorOf(scene.window.activeFocusItem()); ++step)
            scene.tab();
        QVERIFY(control->isAncestorOf(scene.window.activeFocusItem()));
        QQuickItem *ring = findShownItem(control, QStringLiteral("focusRing"));
        QVERIFY(ring);
        QTest::keyClick(&scene.window, Qt::Key_Space);
        QCOMPARE(scene.page()->property("underClicks").toInt(), 1);
        QTest::keyClick(&scene.window, Qt::Key_Return);
        QCOMPARE(scene.page()->property("underClicks").toInt(), 2);
    }

    // Escape closes the layer drawn on top, whatever holds the focus (here the page beneath
    // both), and never the one under it; then the one under it.
    void escapeClosesTheTopmostLayerOnly()
    {
        LayersScene scene;
        QVERIFY(scene.ready());
        QSignalSpy pops(scene.container->shell().navigator(), &AppNavigator::popRequested);
        QVERIFY(scene.open(QStringLiteral("about")));
        QTRY_VERIFY(scene.item(QStringLiteral("settings-about-dialog")));
        QVERIFY(scene.open(QStringLiteral("sync-status")));
        QTRY_VERIFY(scene.item(QStringLiteral("sync-status-sheet")));
        QQuickItem *sheet = scene.layerOf(scene.item(QStringLiteral("sync-status-sheet")));
        QTRY_VERIFY(scene.focusIn(sheet));

        for (const bool focusBeneath : {true, false}) {
            if (focusBeneath)
                scene.page()->forceActiveFocus();
            scene.escape();
            QTRY_VERIFY(!scene.item(QStringLiteral("sync-status-sheet")));
            QVERIFY(scene.item(QStringLiteral("settings-about-dialog")));
            QVERIFY(scene.open(QStringLiteral("sync-status")));
            QTRY_VERIFY(scene.item(QStringLiteral("sync-status-sheet")));
            QTRY_VERIFY(scene.focusIn(scene.layerOf(scene.item(QStringLiteral("sync-status-sheet")))));
        }
        scene.escape();
        QTRY_VERIFY(!scene.item(QStringLiteral("sync-status-sheet")));
        scene.escape();
        QTRY_VERIFY(!scene.item(QStringLiteral("settings-about-dialog")));
        QCOMPARE(pops.size(), 0);
    }

    // A sheet opened while a viewer lies over the window (a launcher's quick entry over a
    // picture) is drawn above it and takes Escape first; the viewer closes next.
    void aLayerOpenedUnderAnOpenOneIsRaisedAboveIt()
    {
        LayersScene scene;
        QVERIFY(scene.ready());
        QVERIFY(scene.open(QStringLiteral("viewer")));
        QTRY_VERIFY(scene.item(QStringLiteral("ck-zoom-7")));
        QQuickItem *viewer = scene.item(QStringLiteral("ck-zoom-7"));
        QVERIFY(scene.open(QStringLiteral("task-edit")));
        QTRY_VERIFY(scene.item(QStringLiteral("task-edit-sheet")));
        QQuickItem *sheet = scene.layerOf(scene.item(QStringLiteral("task-edit-sheet")));
        QVERIFY(drawnAbove(sheet, viewer));
        QTRY_VERIFY(scene.focusIn(sheet));

        scene.escape();
        QTRY_VERIFY(!scene.item(QStringLiteral("task-edit-sheet")));
        QVERIFY(scene.item(QStringLiteral("ck-zoom-7")));
        QTRY_VERIFY(scene.focusIn(scene.item(QStringLiteral("ck-zoom-7"))));
        scene.escape();
        QTRY_VERIFY(!scene.item(QStringLiteral("ck-zoom-7")));
        QTRY_VERIFY(scene.page()->hasActiveFocus());
    }

    // A question made from a Component of another item's file, with no opener named, goes
    // when that item goes: it does not stay on the window with its script dead.
    void aDialogGoesWithTheItemWhoseFileMadeIt()
    {
        LayersScene scene;
        QVERIFY(scene.ready());
        QQuickItem *maker = scene.makeMaker();
        QVERIFY(maker);
        QMetaObject::invokeMethod(maker, "make");
        QTRY_VERIFY(scene.item(QStringLiteral("layers-made-question")));
        QTRY_VERIFY(scene.focusIn(scene.layerOf(scene.item(QStringLiteral("layers-made-question")))));

        delete maker;
        QTRY_VERIFY(!scene.item(QStringLiteral("layers-made-question")));
        QTRY_VERIFY(!WindowLayers::anyOpen(scene.page()));
        QTRY_VERIFY(scene.page()->hasActiveFocus());
    }

    // A sheet, picker or question opened from a sheet takes Escape first; the sheet stays,
    // holds the focus again, and closes on the next Escape.
    void aLayerOpenedFromASheetTakesEscapeFirst_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sheetMarker");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("marker");
        QTest::newRow("task edit, repeat sheet") << "task-edit"
                                                 << "task-edit-sheet"
                                                 << "task-edit-repeat-chip-mini"
                                                 << "task-repeat-sheet";
        QTest::newRow("task edit, date picker") << "task-edit"
                                                << "task-edit-sheet"
                                                << "task-edit-date-chip-3"
                                                << "ccp-panel";
        QTest::newRow("notify templates, new template") << "notify-templates"
                                                        << "notify-template-sheet"
                                                        << "notify-template-new"
                                                        << "notify-template-edit-sheet";
        QTest::newRow("records categories, rename question") << "records-categories"
                                                             << "records-cat-sheet"
                                                             << "records-cat-rename-会议"
                                                             << "records-cat-rename-field";
    }

    void aLayerOpenedFromASheetTakesEscapeFirst()
    {
        QFETCH(QString, kind);
        QFETCH(QString, sheetMarker);
        QFETCH(QString, entry);
        QFETCH(QString, marker);
        LayersScene scene;
        QVERIFY(scene.ready());
        scene.window.resize(1280, 800);
        QTRY_COMPARE(scene.window.contentItem()->width(), 1280.0);
        QVERIFY(scene.open(kind));
        QTRY_VERIFY(scene.item(sheetMarker));
        QQuickItem *sheet = scene.layerOf(scene.item(sheetMarker));
        QTRY_VERIFY(scene.item(entry));
        // The sheet has come to rest: a click lands on the control it is aimed at.
        QVERIFY(scene.waitStill());
        scene.clickInWindow(entry);
        QTRY_VERIFY(scene.item(marker));

        scene.escape();
        QTRY_VERIFY(!scene.item(marker));
        QVERIFY(scene.item(sheetMarker));
        QTRY_VERIFY(scene.focusIn(sheet));
        scene.escape();
        QTRY_VERIFY(!scene.item(sheetMarker));
        QTRY_VERIFY(scene.page()->hasActiveFocus());
    }
};

LEDRA_QTEST_MAIN(WindowLayersTest)
#include "window_layers_test.moc"
