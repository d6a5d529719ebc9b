#include "app_entry.h"
#include "app_fixture.h"
#include "find_item.h"
#include "core/db/task_dao.h"
#include "core/db/settings_row.h"
#include "core/rules/work_categories.h"
#include "core/platform/app_paths.h"
#include "design_system/theme.h"
#include "pages/shell/boot/boot_state.h"
#include "support/qt_test_main.h"
#include "support/screen_scene.h"
#include "support/screens_dir.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>
#include <stdexcept>

// Starts the application as the host does, on an empty data folder (the scene's home without a
// container: the application makes its own), and walks from the boot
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

bool saveShotNow(QQuickWindow &window, const char *name)
{
    QDir().mkpath(screensDir());
    const QImage shot = window.grabWindow();
    return !shot.isNull() && shot.save(screensDir() + QStringLiteral("/") + QString::fromLatin1(name));
}

}  // namespace

class ShellSceneTest : public QObject
{
    Q_OBJECT

private slots:
    void anEmptyDataFolderStartsAtTheSignInPageAndTheGuestEntryOpensTheHome()
    {
        ScreenScene scene(1024, 700, false, QDateTime::currentDateTime());
        QQuickWindow &window = scene.window;
        QVERIFY(ledraAppStart(&scene.engine, &window, 0, nullptr));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(findVisible(window, QStringLiteral("bootSplash")));
        // The splash gives way as soon as the start-up is done: taken as it shows now, not once
        // it has come to rest.
        QVERIFY(saveShotNow(window, "boot_splash.png"));
        // The splash's texts are drawn in the text font, as every screen's are, not in a face
        // of their own (the brand name, too).
        const QString textFamily = QFontInfo(Theme::of(&scene.engine)->textFont(13, 400)).family();
        for (const char *name : {"splashTitle", "splashSubtitle"}) {
            QQuickItem *text = findVisible(window, QLatin1String(name));
            QVERIFY2(text, name);
            QCOMPARE(QFontInfo(text->property("font").value<QFont>()).family(), textFamily);
        }

        QVERIFY(scene.waitUntil([&] { return findVisible(window, QStringLiteral("loginPage")) != nullptr; }, 20000));
        QVERIFY(scene.waitUntil([&] { return !findVisible(window, QStringLiteral("bootSplash")); }));
        QVERIFY(QFile::exists(AppPaths::supportDir() + QStringLiteral("/ledra.sqlite3")));
        auto *bootApp = window.contentItem()->findChild<QQuickItem *>(QStringLiteral("bootApp"));
        QVERIFY(bootApp);
        auto *boot = qvariant_cast<BootState *>(bootApp->property("boot"));
        QVERIFY(boot && boot->container());
        AppDatabase &db = boot->container()->foundation().dbProvider();
        const QStringList stored = categoriesOfRow(waitFor(db.run(
            [](SqlConnection &c) { return readSettingValue(c, QString::fromUtf8(kWorkCategoriesSettingKey)); })));
        QCOMPARE(stored, builtinCategories());
        QVERIFY(scene.shot(QStringLiteral("login_page.png")));

        QQuickItem *guest = findVisible(window, QStringLiteral("loginGuestEntry"));
        QVERIFY(guest);
        QTest::mouseClick(&window, Qt::LeftButton, {}, guest->mapToScene(QPointF(40, 26)).toPoint());
        QVERIFY(scene.waitUntil([&] { return findVisible(window, QStringLiteral("homeShell")) != nullptr; }));
        QVERIFY(!findVisible(window, QStringLiteral("loginPage")));

        // A phone-wide window shows the five tabs, the first one with the task page.
        window.resize(400, 760);
        QVERIFY(scene.waitUntil([&] {
            QQuickItem *tasks = findItem(window.contentItem(), QStringLiteral("tasksPage"));
            return tasks && tasks->opacity() == 1.0;
        }));
        const QStringList tabLabels{QStringLiteral("首页"), QStringLiteral("记录"), QStringLiteral("日历"),
                                    QStringLiteral("统计"), QStringLiteral("我的")};
        for (int i = 0; i < tabLabels.size(); ++i) {
            QQuickItem *tab = findItem(window.contentItem(), QStringLiteral("home-tab-%1").arg(i));
            QVERIFY(tab && tab->isVisible());
            QCOMPARE(tab->property("label").toString(), tabLabels.at(i));
        }
        QVERIFY(scene.shot(QStringLiteral("guest_home.png")));

        // The new-task button opens the short form; a saved task shows in the list.
        const QString name = QStringLiteral("整理会议纪要");
        QVERIFY(!findShownText(window.contentItem(), name));
        QVERIFY(scene.click(QStringLiteral("home-new-task")));
        QVERIFY(scene.waitShown(QStringLiteral("task-edit-title-field")));
        QVERIFY(scene.type(QStringLiteral("task-edit-title-field"), name));
        QVERIFY(scene.click(QStringLiteral("task-edit-save")));
        QVERIFY(scene.waitUntil([&] { return !findItem(window.contentItem(), QStringLiteral("task-edit-sheet")); }));
        QVERIFY(scene.waitUntil([&] { return findShownText(window.contentItem(), name) != nullptr; }));
        QVERIFY(scene.shot(QStringLiteral("guest_first_task.png")));
    }

    void aFailedStartUpSaysWhyOnTheSplashAndNeverShowsTheApplication()
    {
        // Made after the scene's home and gone after its window.
        std::unique_ptr<BootState> boot;
        ScreenScene scene(800, 600, false, QDateTime::currentDateTime());
        BootState::Environment env = BootState::programEnvironment();
        env.openPrefs = []() -> std::unique_ptr<PreferenceStore> {
            throw std::runtime_error("数据文件夹不可写：/nowhere");
        };
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Start-up failed")));
        boot = std::make_unique<BootState>(env);
        QQmlComponent component(&scene.engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/shell/boot/BootApp.qml")));
        QVERIFY2(scene.show(component, {{QStringLiteral("boot"), QVariant::fromValue(boot.get())}}, false),
                 qPrintable(component.errorString()));
        QQuickWindow &window = scene.window;
        // The splash is looked for among the window's children, as the host parents it.
        scene.page()->setParent(window.contentItem());
        boot->start();

        QVERIFY(scene.waitUntil([&] { return findVisible(window, QStringLiteral("splashFailureTitle")) != nullptr; }));
        QQuickItem *title = findVisible(window, QStringLiteral("splashFailureTitle"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("启动失败：打开偏好设置"));
        QVERIFY(findVisible(window, QStringLiteral("splashQuit")));
        QVERIFY(!findVisible(window, QStringLiteral("splashDots")));
        auto *loader = findItem(window.contentItem(), QStringLiteral("ledraAppLoader"));
        QVERIFY(loader && !loader->property("active").toBool());
        QVERIFY(scene.shot(QStringLiteral("boot_failure.png")));
    }
};

LEDRA_QTEST_MAIN(ShellSceneTest)
#include "shell_scene_test.moc"
