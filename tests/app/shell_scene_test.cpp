#include "app_entry.h"
#include "app_fixture.h"
#include "find_item.h"
#include "core/db/task_dao.h"
#include "core/db/settings_row.h"
#include "core/rules/work_categories.h"
#include "core/platform/app_paths.h"
#include "design_system/theme.h"
#include "pages/shell/boot_state.h"
#include "support/qt_test_main.h"

#include <QtQuickTest/quicktest.h>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QInputMethodEvent>
#include <QQuickWindow>
#include <QtTest>

#include <stdexcept>

// Starts the application as the host does, on an empty data folder, and walks from the boot
// splash through the sign-in page to the guest's home and its first task; and shows a start-up
// that fails.
namespace {

QQuickItem *findVisible(QQuickWindow &window, const QString &name)
{
    const QList<QQuickItem *> found = window.contentItem()->findChildren<QQuickItem *>(name);
    for (QQuickItem *item : found) {
        if (item->isVisible() && item->opacity() > 0)
            return item;
    }
    return nullptr;
}

// A shown item of the visual tree (delegates included) whose text is that text.
QQuickItem *findShownText(QQuickItem *root, const QString &text)
{
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible() || child->opacity() <= 0)
            continue;
        if (child->property("text").toString() == text)
            return child;
        if (QQuickItem *found = findShownText(child, text))
            return found;
    }
    return nullptr;
}

void clickCentre(QQuickWindow &window, QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}

bool saveShot(QQuickWindow &window, const char *name)
{
    QDir().mkpath(QStringLiteral(LEDRA_SCREENS_DIR));
    const QImage shot = window.grabWindow();
    return !shot.isNull() && shot.save(QStringLiteral(LEDRA_SCREENS_DIR "/") + QString::fromLatin1(name));
}

}  // namespace

class ShellSceneTest : public QObject
{
    Q_OBJECT

private slots:
    void anEmptyDataFolderStartsAtTheSignInPageAndTheGuestEntryOpensTheHome()
    {
        TempHome home;
        QQmlEngine engine;
        QQuickWindow window;
        window.resize(1024, 700);
        QVERIFY(ledraAppStart(&engine, &window, 0, nullptr));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(findVisible(window, QStringLiteral("bootSplash")));
        QVERIFY(saveShot(window, "boot_splash.png"));
        // The splash's texts are drawn in the text font, as every screen's are, not in a face
        // of their own (the brand name, too).
        const QString textFamily = QFontInfo(Theme::of(&engine)->textFont(13, 400)).family();
        for (const char *name : {"splashTitle", "splashSubtitle"}) {
            QQuickItem *text = findVisible(window, QLatin1String(name));
            QVERIFY2(text, name);
            QCOMPARE(QFontInfo(text->property("font").value<QFont>()).family(), textFamily);
        }

        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("loginPage")), 20000);
        QTRY_VERIFY(!findVisible(window, QStringLiteral("bootSplash")));
        QVERIFY(QFile::exists(AppPaths::supportDir() + QStringLiteral("/ledra.sqlite3")));
        auto *bootApp = window.contentItem()->findChild<QQuickItem *>(QStringLiteral("bootApp"));
        QVERIFY(bootApp);
        auto *boot = qvariant_cast<BootState *>(bootApp->property("boot"));
        QVERIFY(boot && boot->container());
        AppDatabase &db = boot->container()->foundation().dbProvider();
        const QStringList stored =
            categoriesOfRow(db.run([](SqlConnection &c) {
                                  return readSettingValue(c, QString::fromUtf8(kWorkCategoriesSettingKey));
                              }).result());
        QCOMPARE(stored, builtinCategories());
        QVERIFY(saveShot(window, "login_page.png"));

        QQuickItem *guest = findVisible(window, QStringLiteral("loginGuestEntry"));
        QVERIFY(guest);
        QTest::mouseClick(&window, Qt::LeftButton, {}, guest->mapToScene(QPointF(40, 26)).toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window, QStringLiteral("homeShell")), 10000);
        QVERIFY(!findVisible(window, QStringLiteral("loginPage")));

        // A phone-wide window shows the five tabs, the first one with the task page.
        window.resize(400, 760);
        QTRY_VERIFY(findItem(window.contentItem(), QStringLiteral("tasksPage")));
        QTRY_COMPARE(findItem(window.contentItem(), QStringLiteral("tasksPage"))->opacity(), 1.0);
        const QStringList tabLabels{QStringLiteral("首页"), QStringLiteral("记录"), QStringLiteral("日历"),
                                    QStringLiteral("统计"), QStringLiteral("我的")};
        for (int i = 0; i < tabLabels.size(); ++i) {
            QQuickItem *tab = findItem(window.contentItem(), QStringLiteral("home-tab-%1").arg(i));
            QVERIFY(tab && tab->isVisible());
            QCOMPARE(tab->property("label").toString(), tabLabels.at(i));
        }
        QVERIFY(saveShot(window, "guest_home.png"));

        // The new-task button opens the short form; a saved task shows in the list.
        const QString name = QStringLiteral("整理会议纪要");
        QVERIFY(!findShownText(window.contentItem(), name));
        clickCentre(window, findItem(window.contentItem(), QStringLiteral("home-new-task")));
        QTRY_VERIFY(findItem(window.contentItem(), QStringLiteral("task-edit-title-field")));
        QQuickItem *editor = findItem(findItem(window.contentItem(), QStringLiteral("task-edit-title-field")),
                                      QStringLiteral("formTextEditor"));
        QVERIFY(editor);
        editor->forceActiveFocus();
        QInputMethodEvent typed;
        typed.setCommitString(name);
        QCoreApplication::sendEvent(editor, &typed);
        QVERIFY(QQuickTest::qWaitForPolish(&window));
        clickCentre(window, findItem(window.contentItem(), QStringLiteral("task-edit-save")));
        QTRY_VERIFY_WITH_TIMEOUT(!findItem(window.contentItem(), QStringLiteral("task-edit-sheet")), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(findShownText(window.contentItem(), name), 5000);
        QVERIFY(saveShot(window, "guest_first_task.png"));

        // Items made by the engine go before the engine does.
        deleteWindowItems(window.contentItem());
    }

    void aFailedStartUpSaysWhyOnTheSplashAndNeverShowsTheApplication()
    {
        TempHome home;
        BootState::Environment env = BootState::programEnvironment();
        env.openPrefs = []() -> std::unique_ptr<PreferenceStore> {
            throw std::runtime_error("数据文件夹不可写：/nowhere");
        };
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Start-up failed")));
        BootState boot(env);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQuickWindow window;
        window.resize(800, 600);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/shell/BootApp.qml")));
        auto *root = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{QStringLiteral("boot"), QVariant::fromValue(&boot)}}));
        QVERIFY2(root, qPrintable(component.errorString()));
        root->setParent(window.contentItem());
        root->setParentItem(window.contentItem());
        root->setSize(QSizeF(800, 600));
        boot.start();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QQuickItem *title = findVisible(window, QStringLiteral("splashFailureTitle"));
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), QStringLiteral("启动失败：打开偏好设置"));
        QVERIFY(findVisible(window, QStringLiteral("splashQuit")));
        QVERIFY(!findVisible(window, QStringLiteral("splashDots")));
        auto *loader = window.contentItem()->findChild<QQuickItem *>(QStringLiteral("ledraAppLoader"));
        QVERIFY(loader && !loader->property("active").toBool());
        QVERIFY(saveShot(window, "boot_failure.png"));
        deleteWindowItems(window.contentItem());
    }
};

LEDRA_QTEST_MAIN(ShellSceneTest)
#include "shell_scene_test.moc"
