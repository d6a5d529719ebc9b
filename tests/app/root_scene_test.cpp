#include "app_entry.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

// Loads the application's first scene into a window, as the host does, and fails on any
// QML warning.
class RootSceneTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void showsTheProductNameOnThePageBackground()
    {
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(1024, 700);
        QVERIFY(ledraAppStart(&engine, &window, 0, nullptr));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto *root = window.contentItem()->findChild<QQuickItem *>(QStringLiteral("rootScene"));
        QVERIFY(root);
        QCOMPARE(root->width(), 1024.0);
        auto *name = root->findChild<QQuickItem *>(QStringLiteral("productName"));
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), QStringLiteral("Ombrel"));

        window.resize(500, 400);
        QTRY_COMPARE(root->width(), 500.0);

        QDir().mkpath(QStringLiteral(LEDRA_SCREENS_DIR));
        const QImage shot = window.grabWindow();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(QStringLiteral(LEDRA_SCREENS_DIR "/root_scene.png")));
        // Clean up the scene before the engine goes.
        qDeleteAll(window.contentItem()->childItems());
    }
};

QTEST_MAIN(RootSceneTest)
#include "root_scene_test.moc"
