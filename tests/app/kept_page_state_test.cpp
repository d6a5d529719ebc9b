// A kept page body lives on between openings of its page with all that it made: whatever let
// go of the page before, and however often the engine collected its garbage meanwhile, the
// body's state and the names of its objects are there when the page opens again.
#include "desktop_scene.h"
#include "held_incubation.h"
#include "support/qt_test_main.h"

#include "design_system/kept_page_body.h"
#include "pages/reports/knowledge/knowledge_view_state.h"

#include <QPointer>
#include <QRegularExpression>

namespace {

// Everything the engine let go of goes now: its garbage and what was let go with deleteLater().
void collectEverything(QQmlEngine &engine)
{
    engine.collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class KeptPageStateTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A name that reads null in the kept body says so when it is shown again (reopen()).
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    // Each page whose body is kept (KeptPageBody): opened, left and opened again many times
    // with the engine's garbage collected between, it shows the same body, whose state is the
    // one it was made with and whose names still lead to its objects, set back on every
    // opening to its first tab.
    void aKeptBodyIsWholeWhenItsPageOpensAgain_data()
    {
        QTest::addColumn<bool>("desktop");
        QTest::newRow("knowledge page") << false;
        QTest::newRow("desktop knowledge section") << true;
    }

    void aKeptBodyIsWholeWhenItsPageOpensAgain()
    {
        QFETCH(bool, desktop);
        DesktopScene scene;
        const QString page = QStringLiteral("pages/reports/knowledge/KnowledgeView.qml");
        const auto open = [&] {
            if (desktop)
                scene.desktop().section.set(DesktopSection::knowledge);
            else
                QVERIFY(scene.ScreenScene::load(page));
        };
        const auto leave = [&] {
            if (desktop)
                scene.desktop().section.set(DesktopSection::workbench);
            else
                scene.closePage();
            QTRY_VERIFY(!scene.item(QStringLiteral("knowledge-view")));
        };
        if (desktop)
            QVERIFY(scene.load());
        open();
        QTRY_VERIFY(scene.item(QStringLiteral("knowledge-view-body")));
        const QPointer<QQuickItem> body = scene.item(QStringLiteral("knowledge-view-body"));
        const QPointer<KnowledgeViewState> state = body->findChild<KnowledgeViewState *>();
        QVERIFY(state);

        for (int visit = 0; visit < 5; ++visit) {
            state->setTab(1);
            leave();
            collectEverything(scene.engine);
            QVERIFY(body);
            QVERIFY(state);
            open();
            QTRY_COMPARE(scene.item(QStringLiteral("knowledge-view-body")), body.data());
            collectEverything(scene.engine);
            // The body's name for its state still leads to it, and reopen() reached it.
            QCOMPARE(body->property("view").value<QObject *>(), state.data());
            QCOMPARE(state->tab(), 0);
            QVERIFY(scene.item(QStringLiteral("kview-tab-0")));
        }
    }

    // A page taken out of the window while its body is still being made (a section chosen
    // and left at once, its page not yet deleted) drops what was being made, and makes and
    // shows its body when it is in the window again.
    void aPageTakenOutWhileItsBodyIsMadeShowsItsBodyWhenBack()
    {
        DesktopScene scene;
        HeldIncubation *held = holdIncubation(scene);
        QVERIFY(scene.ScreenScene::load(QStringLiteral("pages/reports/knowledge/KnowledgeView.qml")));
        const QPointer<KeptPageBody> page = qobject_cast<KeptPageBody *>(scene.item(QStringLiteral("knowledge-view")));
        QVERIFY(page);
        QVERIFY(!page->body());
        QVERIFY(held->incubatingObjectCount() > 0);
        QQuickItem *const place = page->parentItem();
        page->setParentItem(nullptr);
        QCOMPARE(held->incubatingObjectCount(), 0);
        QVERIFY(!page->body());

        page->setParentItem(place);
        QVERIFY(held->incubatingObjectCount() > 0);
        held->incubateFor(60000);
        QCOMPARE(held->incubatingObjectCount(), 0);
        const QPointer<QQuickItem> body = page->body();
        QVERIFY(body);
        QCOMPARE(body->parentItem(), page.data());
        QVERIFY(body->isVisible());
        QVERIFY(scene.item(QStringLiteral("kview-tab-0")));
    }
};

LEDRA_QTEST_MAIN(KeptPageStateTest)
#include "kept_page_state_test.moc"
