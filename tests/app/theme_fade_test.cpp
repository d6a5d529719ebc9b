#include "app_fixture.h"
#include "support/screen_scene.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "pages/shell/boot/root_app_state.h"
#include "providers/theme_controllers.h"
#include "support/qt_test_main.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickPaintedItem>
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

    // The root item in a window over a container on the program's own clock and timers.
    struct Scene : ScreenScene
    {
        Scene() : ScreenScene(480, 360, false, QDateTime::currentDateTime()) { makeContainer(AppFixture::realTime); }

        std::unique_ptr<RootAppState> state;
        QQuickItem *fade = nullptr;
    };

    // Shows the root item (with its own toast host) in the window, then starts the root's
    // state, as the entry point does.
    static bool start(Scene &scene)
    {
        QQmlComponent component(&scene.engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/shell/boot/LedraApp.qml")));
        if (!scene.show(component, {}, false))
            return false;
        scene.state = std::make_unique<RootAppState>(*scene.container, Theme::of(&scene.engine), nullptr);
        scene.fade = scene.page()->findChild<QQuickItem *>(QStringLiteral("themeFade"));
        return scene.fade != nullptr;
    }

private slots:
    void theFirstThemeIsSetWithoutAFade()
    {
        Scene scene;
        scene.container->appearance().themeControllerProvider()->setMode(AppThemeMode::dark);
        QVERIFY(start(scene));
        QVERIFY(Theme::of(&scene.engine)->dark());
        QVERIFY(!scene.fade->isVisible());
    }

    void aChangeOfModeOrAccentFadesTheOldColoursOutOverEverything_data()
    {
        QTest::addColumn<ContainerChange>("change");
        QTest::addColumn<bool>("dark");
        QTest::newRow("mode") << ContainerChange([](ProviderContainer &c) {
            c.appearance().themeControllerProvider()->setMode(AppThemeMode::dark);
        }) << true;
        QTest::newRow("accent") << ContainerChange([](ProviderContainer &c) {
            c.appearance().accentControllerProvider()->set(AppAccent::green);
        }) << false;
    }

    void aChangeOfModeOrAccentFadesTheOldColoursOutOverEverything()
    {
        QFETCH(ContainerChange, change);
        QFETCH(bool, dark);
        Scene scene;
        scene.container->appearance().themeControllerProvider()->setMode(AppThemeMode::light);
        QVERIFY(start(scene));
        Theme *theme = Theme::of(&scene.engine);
        QVERIFY(!theme->dark());
        QVERIFY(!scene.fade->isVisible());
        // A hidden painted item is still painted into a texture: with no picture to show it
        // keeps a texture of one pixel, not one of the window's size.
        auto *painted = qobject_cast<QQuickPaintedItem *>(scene.fade);
        QVERIFY(painted);
        QCOMPARE(painted->textureSize(), QSize(1, 1));

        change(*scene.container);
        QCOMPARE(theme->dark(), dark);
        // The picture is taken and shown before the new colours are set, over the whole root,
        // in a texture of the item's size.
        QVERIFY(scene.fade->isVisible());
        QCOMPARE(scene.fade->parentItem(), scene.window.contentItem());
        QCOMPARE(scene.fade->size(), QSizeF(scene.window.size()));
        QVERIFY(scene.fade->acceptedMouseButtons() == Qt::NoButton);
        QVERIFY(painted->textureSize().isEmpty());

        QTRY_VERIFY(!scene.fade->isVisible());
        QCOMPARE(scene.fade->opacity(), 0.0);
        QCOMPARE(theme->dark(), dark);
        QCOMPARE(painted->textureSize(), QSize(1, 1));
    }

    // A sheet is made on the window's content item, over the root: a toast raised while it is
    // open is drawn above it, not hidden under it.
    void toastsShowAboveASheetOpenOnTheWindow()
    {
        Scene scene;
        QVERIFY(start(scene));
        QQmlComponent sheetComponent(&scene.engine);
        sheetComponent.setData("import QtQuick\nRectangle { color: \"#ff00ff\" }", QUrl());
        std::unique_ptr<QObject> sheetObject(sheetComponent.create());
        auto *sheet = qobject_cast<QQuickItem *>(sheetObject.get());
        QVERIFY2(sheet, qPrintable(sheetComponent.errorString()));
        sheet->setParentItem(scene.window.contentItem());
        sheet->setSize(QSizeF(scene.window.size()));

        AppToast::of(&scene.engine)->show(QStringLiteral("保存失败，请重试"));
        auto *stack = scene.page()->findChild<QQuickItem *>(QStringLiteral("appToastStack"));
        QVERIFY(stack);
        QTRY_VERIFY(stack->isVisible() && stack->height() > 0);
        QVERIFY(scene.waitStill(stack));
        const QImage shot = scene.window.grabWindow();
        QQuickItem *card = nullptr;
        for (QQuickItem *child : stack->childItems()) {
            if (child->objectName() == QStringLiteral("app-toast-保存失败，请重试"))
                card = child;
        }
        QVERIFY(card);
        const QPointF centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
        QVERIFY(shot.pixelColor(centre.toPoint()) != QColor(QStringLiteral("#ff00ff")));
        // Away from the toast the sheet is what shows.
        QCOMPARE(shot.pixelColor(2, 2), QColor(QStringLiteral("#ff00ff")));
    }
};

LEDRA_QTEST_MAIN(ThemeFadeTest)
#include "theme_fade_test.moc"
