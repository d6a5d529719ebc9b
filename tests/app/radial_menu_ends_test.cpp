// The radial menu over the task list, on the phone layout and on the desktop, ended every way
// it can end: an action, a click outside, a click on the hub, a right click, Escape, the
// release of a held press on a sector or on the hub, and a switch of the layout while it is
// open. Each time the disc goes from the window, its session finishes, and the next click on
// the list acts.
#include "desktop_scene.h"
#include "design_system/radial_menu_session.h"
#include "pages/shell/home/guest_guide_state.h"
#include "providers/app_navigator.h"
#include "support/qt_test_main.h"

#include <QSignalSpy>

namespace {

enum class Ending { action, outside, hub, rightClick, escape, heldRelease, heldDwell, layoutSwitch };

constexpr int kPhoneWidth = 400;
constexpr int kDesktopWidth = 1280;

// Every disc in the window, shown or not.
int hostsIn(QQuickItem *root)
{
    int count = 0;
    for (QQuickItem *child : root->childItems())
        count += (child->objectName() == QLatin1String("radialMenuHost")) + hostsIn(child);
    return count;
}

class RadialScene : public DesktopScene
{
public:
    explicit RadialScene(int width) : DesktopScene(width, 860) {}

    bool phone() const { return window.width() <= 420; }
    QQuickItem *taskRow(qint64 id) const
    {
        return item((phone() ? QStringLiteral("tl-row-%1") : QStringLiteral("desktop-row-%1")).arg(id));
    }
    // The open sessions still held by the list's state.
    int sessions() const
    {
        int count = 0;
        for (const char *name : {"tasksPage", "mid-column"}) {
            if (QQuickItem *page = findItem(window.contentItem(), QString::fromLatin1(name))) {
                const char *state = page->property("pageState").isValid() ? "pageState" : "columnState";
                if (QObject *owner = page->property(state).value<QObject *>())
                    count += int(owner->findChildren<RadialMenuSession *>().size());
            }
        }
        return count;
    }
    void setLayoutWidth(int width)
    {
        window.resize(width, window.height());
        QQuickItem *shell = findItem(window.contentItem(), QStringLiteral("homeShell"));
        shell->setWidth(width);
        AppToast::of(&engine)->setHostWidth(width);
    }
};

}  // namespace

class RadialMenuEndsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyEndingTakesTheDiscAwayAndTheNextClickActs_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<QString>("action");
        for (const int width : {kPhoneWidth, kDesktopWidth}) {
            const char *layout = width == kPhoneWidth ? "phone" : "desktop";
            QStringList actions{QStringLiteral("done"), QStringLiteral("delete")};
            if (width == kPhoneWidth)
                actions.prepend(QStringLiteral("select"));
            for (const QString &action : std::as_const(actions))
                QTest::addRow("%s, %s", layout, qPrintable(action)) << width << Ending::action << action;
            QTest::addRow("%s, a click outside", layout) << width << Ending::outside << QString();
            QTest::addRow("%s, a click on the hub", layout) << width << Ending::hub << QString();
            QTest::addRow("%s, a right click", layout) << width << Ending::rightClick << QString();
            QTest::addRow("%s, Escape", layout) << width << Ending::escape << QString();
            QTest::addRow("%s, the layout switched", layout) << width << Ending::layoutSwitch << QString();
        }
        QTest::addRow("phone, a held press released on select")
            << kPhoneWidth << Ending::heldRelease << QStringLiteral("select");
        QTest::addRow("phone, a held press released on the hub, then a click outside")
            << kPhoneWidth << Ending::heldDwell << QString();
    }

    void everyEndingTakesTheDiscAwayAndTheNextClickActs()
    {
        QFETCH(int, width);
        QFETCH(Ending, ending);
        QFETCH(QString, action);
        RadialScene scene(width);
        waitFor(scene.container->account().authStateProvider()->enterAsGuest());
        scene.prefs.setBool(GuestGuideState::kDonePreference, true);
        const QList<qint64> ids = addFiveDesktopTasks(scene);
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.taskRow(ids[4]));

        // A long session opens and ends the menu many times: nothing piles up.
        const int rounds = ending == Ending::layoutSwitch ? 1 : 3;
        for (int round = 0; round < rounds; ++round) {
            QQuickItem *row = scene.taskRow(ids[round]);
            QVERIFY(row);
            const bool held = ending == Ending::heldRelease || ending == Ending::heldDwell;
            if (held) {
                QVERIFY(QQuickTest::qWaitForPolish(&scene.window));
                QTest::mousePress(&scene.window, Qt::LeftButton, {}, scene.centre(row));
            } else {
                scene.click(row, Qt::NoModifier, Qt::RightButton);
            }
            QTRY_VERIFY(scene.item(QStringLiteral("radial-menu")));
            QTRY_COMPARE(hostsIn(scene.window.contentItem()), 1);
            QVERIFY(scene.waitStill());  // the fade-in

            switch (ending) {
            case Ending::action:
                scene.click(scene.item(QStringLiteral("radial-item-") + action));
                if (action == QLatin1String("delete")) {
                    // The question that follows is answered no.
                    QTRY_VERIFY(scene.item(QStringLiteral("batch-delete-cancel")));
                    scene.click(scene.item(QStringLiteral("batch-delete-cancel")));
                    QTRY_VERIFY(!scene.item(QStringLiteral("batch-delete-cancel")));
                }
                break;
            case Ending::outside:
                QTest::mouseClick(&scene.window, Qt::LeftButton, {}, QPoint(5, 5));
                break;
            case Ending::hub:
                scene.click(scene.item(QStringLiteral("radial-hub")));
                break;
            case Ending::rightClick:
                QTest::mouseClick(&scene.window, Qt::RightButton, {}, QPoint(5, 5));
                break;
            case Ending::escape:
                QTRY_VERIFY(scene.window.activeFocusItem()
                            && scene.window.activeFocusItem()->objectName() == QLatin1String("radialMenuHost"));
                QTest::keyClick(&scene.window, Qt::Key_Escape);
                break;
            case Ending::heldRelease:
            case Ending::heldDwell: {
                const QPoint to =
                    scene.centre(scene.item(ending == Ending::heldRelease ? QStringLiteral("radial-item-") + action
                                                                          : QStringLiteral("radial-hub")));
                QTest::mouseMove(&scene.window, to);
                QTest::mouseRelease(&scene.window, Qt::LeftButton, {}, to);
                if (ending == Ending::heldDwell) {
                    // The menu stays after the release: a time in which it would have begun to go.
                    QTest::qWait(50);
                    QCOMPARE(hostsIn(scene.window.contentItem()), 1);
                    QTest::mouseClick(&scene.window, Qt::LeftButton, {}, QPoint(5, 5));
                }
                break;
            }
            case Ending::layoutSwitch:
                scene.setLayoutWidth(width == kPhoneWidth ? kDesktopWidth : kPhoneWidth);
                break;
            }
            QTRY_COMPARE(hostsIn(scene.window.contentItem()), 0);
            QTRY_COMPARE(scene.sessions(), 0);
            // Select mode is left with Escape before the next round: the keys are back with
            // the page.
            if (round + 1 < rounds && scene.item(QStringLiteral("sel-bar"))) {
                QTest::keyClick(&scene.window, Qt::Key_Escape);
                QTRY_VERIFY(!scene.item(QStringLiteral("sel-bar")));
            }
        }
        for (int i = 0; i < 4 && ending != Ending::action && ending != Ending::heldRelease; ++i)
            QCOMPARE(scene.task(ids[i]).status(), TaskStatus::progress);

        // The next click on a row reaches the list: it opens the task, or on the desktop shows
        // it, or in select mode selects it.
        QVERIFY(scene.waitStill());
        QTRY_VERIFY(scene.taskRow(ids[4]));
        QSignalSpy pushes(scene.container->shell().navigator(), &AppNavigator::pushRequested);
        const QString selectedBefore = scene.text(QStringLiteral("sel-bar-count"));
        scene.click(scene.taskRow(ids[4]));
        if (scene.phone()) {
            QTRY_VERIFY(pushes.size() == 1 || scene.text(QStringLiteral("sel-bar-count")) != selectedBefore);
        } else {
            QTRY_COMPARE(scene.desktop().selectedTask.value(), std::optional<qint64>(ids[4]));
        }
    }
};

LEDRA_QTEST_MAIN(RadialMenuEndsTest)
#include "radial_menu_ends_test.moc"
