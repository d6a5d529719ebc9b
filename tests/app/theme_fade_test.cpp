#include "app_fixture.h"
#include "design_system/theme.h"
#include "pages/shell/root_app_state.h"
#include "providers/theme_controllers.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <functional>
#include <memory>

using ContainerChange = std::function<void(ProviderContainer &)>;
Q_DECLARE_METATYPE(ContainerChange)

// The root item with the root's C++ state over a fixture container: a change of the theme
// mode or accent lays a picture of the old colours over the window and fades it away.
class ThemeFadeTest : public QObject
{
    Q_OBJECT

    struct Scene
    {
        AppFixture fixture;
        QQmlEngine engine;
        QQuickWindow window;
        std::unique_ptr<QObject> root;
        std::unique_ptr<RootAppState> state;
        QQuickItem *fade = nullptr;
    };

    // Shows the root item in a window, then starts the root's state, as the entry point does.
    static bool start(Scene &scene)
    {
        scene.engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        scene.fixture.install(scene.engine);
        QQmlComponent component(&scene.engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/shell/LedraApp.qml")));
        scene.root.reset(component.create());
        auto *item = qobject_cast<QQuickItem *>(scene.root.get());
        if (!item) {
            qWarning() << component.errorString();
            return false;
        }
        scene.window.resize(480, 360);
        item->setParentItem(scene.window.contentItem());
        item->setSize(QSizeF(480, 360));
        scene.window.show();
        if (!QTest::qWaitForWindowExposed(&scene.window))
            return false;
        scene.state = std::make_unique<RootAppState>(scene.fixture.container(), Theme::of(&scene.engine), nullptr);
        scene.fade = scene.root->findChild<QQuickItem *>(QStringLiteral("themeFade"));
        return scene.fade != nullptr;
    }

private slots:
    void theFirstThemeIsSetWithoutAFade()
    {
        Scene scene;
        scene.fixture.container().themeControllerProvider()->setMode(AppThemeMode::dark);
        QVERIFY(start(scene));
        QVERIFY(Theme::of(&scene.engine)->dark());
        QVERIFY(!scene.fade->isVisible());
    }

    void aChangeOfModeOrAccentFadesTheOldColoursOutOverEverything_data()
    {
        QTest::addColumn<ContainerChange>("change");
        QTest::addColumn<bool>("dark");
        QTest::newRow("mode") << ContainerChange([](ProviderContainer &c) {
            c.themeControllerProvider()->setMode(AppThemeMode::dark);
        }) << true;
        QTest::newRow("accent") << ContainerChange([](ProviderContainer &c) {
            c.accentControllerProvider()->set(AppAccent::green);
        }) << false;
    }

    void aChangeOfModeOrAccentFadesTheOldColoursOutOverEverything()
    {
        QFETCH(ContainerChange, change);
        QFETCH(bool, dark);
        Scene scene;
        scene.fixture.container().themeControllerProvider()->setMode(AppThemeMode::light);
        QVERIFY(start(scene));
        Theme *theme = Theme::of(&scene.engine);
        QVERIFY(!theme->dark());
        QVERIFY(!scene.fade->isVisible());

        change(scene.fixture.container());
        QCOMPARE(theme->dark(), dark);
        // The picture is taken and shown before the new colours are set, over the whole root.
        QVERIFY(scene.fade->isVisible());
        QCOMPARE(scene.fade->parentItem(), scene.root.get());
        QCOMPARE(scene.fade->size(), QSizeF(scene.window.size()));
        QVERIFY(scene.fade->acceptedMouseButtons() == Qt::NoButton);

        QTRY_VERIFY(!scene.fade->isVisible());
        QCOMPARE(scene.fade->opacity(), 0.0);
        QCOMPARE(theme->dark(), dark);
    }
};

QTEST_MAIN(ThemeFadeTest)
#include "theme_fade_test.moc"
