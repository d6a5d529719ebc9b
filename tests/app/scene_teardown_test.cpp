// The screen scene's teardown: what the engine was still making when a test ends is finished,
// and what was let go with deleteLater() is deleted, before the engine goes.
#include "desktop_scene.h"
#include "held_incubation.h"
#include "support/qt_test_main.h"

#include <QPointer>
#include <QRegularExpression>

class SceneTeardownTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The engine's warning when it goes while creations are still counted as under way.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("in the process of being created")));
    }

    // The knowledge page's kept body is half made when the test ends, or when its page is
    // closed (as a route that leaves it would) before the test ends.
    void aKeptPageBodyHalfMadeLeavesNothingUnderWay_data()
    {
        QTest::addColumn<bool>("pageClosed");
        QTest::newRow("scene dropped") << false;
        QTest::newRow("page closed first") << true;
    }

    void aKeptPageBodyHalfMadeLeavesNothingUnderWay()
    {
        QFETCH(bool, pageClosed);
        DesktopScene scene;
        HeldIncubation *held = holdIncubation(scene);
        QVERIFY(scene.ScreenScene::load(QStringLiteral("pages/reports/knowledge/KnowledgeView.qml")));
        held->incubateFor(0);
        QVERIFY(held->incubatingObjectCount() > 0);
        if (pageClosed) {
            scene.closePage();
            QCOMPARE(held->incubatingObjectCount(), 0);
        }
    }

    // An item the engine made, taken off the window and let go with deleteLater() from the
    // test's own level of the event loop (as a Loader lets go of its item when a test switches
    // it): the event loop's turns alone leave it, the scene's teardown deletes it.
    void anItemLetGoByTheTestGoesWithTheScene()
    {
        QPointer<QObject> dropped;
        {
            DesktopScene scene;
            QQmlComponent component(&scene.engine);
            component.setData("import QtQuick\nItem {}", QUrl(QStringLiteral("qrc:/dropped.qml")));
            dropped = component.create();
            QVERIFY(dropped);
            dropped->deleteLater();
            drainEvents();
            QVERIFY(dropped);
        }
        QVERIFY(dropped.isNull());
    }
};

LEDRA_QTEST_MAIN(SceneTeardownTest)
#include "scene_teardown_test.moc"
