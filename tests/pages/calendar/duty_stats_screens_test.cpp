// Drives the duty roster page, the duty cards and the statistics page over a provider
// container on a temporary database and preference file, on Friday 6 March 2026: the sheets
// with their refusals, the check-in, the cockpit's texts and its 620-pixel switch, the
// drill-down from a cockpit card; renders each screen narrow and wide, light and dark.
#include "core/calendar/duty_roster_store.h"
#include "core/db/task_dao.h"
#include "core/reports/trend_options.h"
#include "pages/calendar/board/calendar_board_state.h"
#include "pages/shell/home/home_shell_state.h"
#include "support/qt_test_main.h"
#include "support/screen_scene.h"

#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QDate kDutyToday(2026, 3, 6);
const QDateTime kDutyNow(kDutyToday, QTime(10, 0));

class DutyStatsScene : public ScreenScene
{
public:
    DutyStatsScene(int width, int height = 860, bool dark = false) : ScreenScene(width, height, dark, kDutyNow)
    {
        makeContainer();
    }

    // The card goes before the background it stands on.
    ~DutyStatsScene() override
    {
        delete m_card.data();
        closeWindow();
    }

    // A page fills the window; a card stands on the page background with a margin.
    bool load(const QString &file, bool onBackground = false)
    {
        if (!onBackground)
            return ScreenScene::load(QStringLiteral("pages/calendar/") + file);
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/calendar/") + file));
        auto *card = qobject_cast<QQuickItem *>(component.create());
        if (!card) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        QQmlComponent background(&engine,
                                 QUrl(QStringLiteral("qrc:/qt/qml/Ledra/design_system/AppPageBackground.qml")));
        QQuickItem *page = show(background);
        if (!page) {
            delete card;
            return false;
        }
        card->setParentItem(page);
        card->setPosition(QPointF(16, 16));
        card->setWidth(std::min<qreal>(width() - 32, 560));
        m_card = card;
        return true;
    }

    // The page, or the card shown on the background.
    QQuickItem *page() const { return m_card ? m_card.data() : ScreenScene::page(); }
    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }

    bool click(const QString &name)
    {
        QQuickItem *target = item(name);
        if (!target) {
            qWarning("no item %s", qPrintable(name));
            return false;
        }
        scrollIntoView(target);
        settle();
        target = item(name);
        if (!target)
            return false;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
        settle();
        return true;
    }

    bool hasToast(const QString &message) const { return dutyToastBelow(window.contentItem(), message, false); }
    bool hasToastStartingWith(const QString &start) const { return dutyToastBelow(window.contentItem(), start, true); }
    // The shown toasts' texts, for a failure message.
    QString toastTexts() const
    {
        QStringList texts;
        collectToasts(window.contentItem(), texts);
        return texts.join(QLatin1String(" | "));
    }
    // The toasts go, uncovering what lies under them.
    void dismissToasts()
    {
        toastTimers.advance(60'000);
        QTRY_VERIFY(!hasToastStartingWith(QString()));
        // A leaving card still takes taps where it stood until the stack has emptied.
        QTRY_VERIFY(!findItem(window.contentItem(), QStringLiteral("appToastStack"))->isVisible());
    }

    // Two frames drawn: bindings, layouts and polish have run.
    void settle()
    {
        int frames = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });
        window.update();
        (void)spinUntil(
            [&] {
                if (frames == 1)
                    window.update();
                return frames >= 2;
            },
            5000);
        QObject::disconnect(counting);
    }

    qint64 addTask(const QString &name, const QString &category, bool done, const QDateTime &created)
    {
        TasksCompanion task = TasksCompanion::insert(name, TaskSource::other, created, created.addDays(3),
                                                     done ? TaskStatus::done : TaskStatus::progress, TaskPriority::mid);
        task.category = category;
        task.createdAt = created;
        task.updatedAt = created;
        if (done)
            task.completedAt = created.addDays(1);
        return waitFor(db.taskDao().insertTask(task));
    }

    DutyRosterStore &roster() { return container->calendar().dutyRosterProvider(); }
    QString memberId(const QString &name)
    {
        for (const DutyMember &member : roster().value().config.members) {
            if (member.name == name)
                return member.id;
        }
        return {};
    }

    // Four members from today (the user third), a leader, an absence and a swap.
    void addRoster()
    {
        for (const char *name : {"张三", "李四", "王五", "赵六"})
            roster().addMember(QString::fromUtf8(name), false);
        roster().addMember(QStringLiteral("陈主任"), true);
        roster().setAnchor(QDate(2026, 3, 4));
        roster().setSelf(memberId(QStringLiteral("王五")));
        roster().addAbsence(memberId(QStringLiteral("赵六")), QDate(2026, 3, 10), QDate(2026, 3, 12),
                            QStringLiteral("培训"));
        roster().addSwap(QDate(2026, 3, 9), memberId(QStringLiteral("张三")), memberId(QStringLiteral("李四")),
                         DutySwapKind::swap);
        roster().checkin(QDate(2026, 3, 4), memberId(QStringLiteral("张三")));
        roster().checkin(QDate(2026, 3, 5), memberId(QStringLiteral("李四")));
        roster().checkin(QDate(2026, 3, 5), memberId(QStringLiteral("陈主任")));
    }

    // Tasks of every domain over the last weeks; two of three meetings done.
    void addTasks()
    {
        addTask(QStringLiteral("部门周例会"), QStringLiteral("会议"), true, kDutyNow.addDays(-9));
        addTask(QStringLiteral("安全生产专题会"), QStringLiteral("会议"), true, kDutyNow.addDays(-4));
        addTask(QStringLiteral("季度工作推进会"), QStringLiteral("会议"), false, kDutyNow.addDays(-1));
        addTask(QStringLiteral("关于春季防火的通知"), QStringLiteral("公文"), true, kDutyNow.addDays(-20));
        addTask(QStringLiteral("年度考核材料报送"), QStringLiteral("公文"), false, kDutyNow.addDays(-2));
        addTask(QStringLiteral("赴区档案馆调研"), QStringLiteral("外出"), false, kDutyNow.addDays(-3));
        addTask(QStringLiteral("合同用印"), QStringLiteral("用章"), true, kDutyNow.addDays(-6));
    }

private:
    QPointer<QQuickItem> m_card;

    static void collectToasts(QQuickItem *at, QStringList &out)
    {
        for (QQuickItem *child : at->childItems()) {
            if (child->objectName() == QLatin1String("toastMessage") && child->isVisible())
                out << child->property("text").toString();
            collectToasts(child, out);
        }
    }

    static bool dutyToastBelow(QQuickItem *at, const QString &message, bool prefix)
    {
        for (QQuickItem *child : at->childItems()) {
            const QString text = child->property("text").toString();
            if (child->objectName() == QLatin1String("toastMessage") && child->isVisible()
                && (prefix ? text.startsWith(message) : text == message))
                return true;
            if (dutyToastBelow(child, message, prefix))
                return true;
        }
        return false;
    }

    static void scrollIntoView(QQuickItem *target)
    {
        for (QQuickItem *up = target->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable") || up->property("interactive").toBool() == false)
                continue;
            QQuickItem *content = up->property("contentItem").value<QQuickItem *>();
            const qreal y = target->mapToItem(content, QPointF(0, 0)).y();
            const qreal maxY = std::max<qreal>(0, up->property("contentHeight").toReal() - up->height());
            up->setProperty("contentY", std::clamp<qreal>(y - up->height() / 3, 0, maxY));
        }
    }
};

QString themeName(bool dark)
{
    return dark ? QStringLiteral("dark") : QStringLiteral("light");
}

}  // namespace

class DutyStatsScreensTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

    void theRosterPageAddsMembersAndRefusesWhatItCannotStore()
    {
        DutyStatsScene scene(400);
        QVERIFY(scene.load(QStringLiteral("duty/DutyRosterPage.qml")));
        QVERIFY(scene.item(QStringLiteral("duty-members-empty")));
        QVERIFY(scene.item(QStringLiteral("duty-absence-empty")));
        QCOMPARE(scene.text(QStringLiteral("duty-preview-name-0")), QStringLiteral("—（无人可排）"));

        QVERIFY(scene.click(QStringLiteral("duty-add-absence")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("先在名单中加入人员")));
        QVERIFY(!scene.item(QStringLiteral("duty-absence-save")));

        QVERIFY(scene.click(QStringLiteral("duty-add-member")));
        scene.type(QStringLiteral("duty-member-name-input"), QStringLiteral("  张三 "));
        QVERIFY(scene.click(QStringLiteral("duty-member-save")));
        QTRY_VERIFY(!scene.item(QStringLiteral("duty-member-save")));
        const QString zhang = scene.memberId(QStringLiteral("张三"));
        QVERIFY(!zhang.isEmpty());
        QTRY_VERIFY(scene.item(QStringLiteral("duty-member-") + zhang));
        // The first member is on duty today.
        QCOMPARE(scene.text(QStringLiteral("duty-preview-name-0")), QStringLiteral("张三"));
        QCOMPARE(scene.prefs.getString(DutyRosterStore::prefKey), scene.roster().value().encode());

        QVERIFY(scene.click(QStringLiteral("duty-add-swap")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("换班需要名单中至少 2 人")));
        // The toast stands over the sheet's lower rows, and a card takes the taps on it.
        scene.dismissToasts();
        scene.roster().addMember(QStringLiteral("李四"), false);
        QVERIFY(scene.click(QStringLiteral("duty-add-swap")));
        QTRY_VERIFY(scene.item(QStringLiteral("duty-swap-save")));
        QVERIFY(scene.click(QStringLiteral("duty-swap-first-") + zhang));
        QVERIFY(scene.click(QStringLiteral("duty-swap-second-") + zhang));
        QVERIFY(scene.click(QStringLiteral("duty-swap-save")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("请选择两个不同的人")));
        QVERIFY(scene.item(QStringLiteral("duty-swap-save")));
        scene.dismissToasts();

        // A write that fails keeps the sheet open and says why.
        QVERIFY(scene.click(QStringLiteral("duty-swap-second-") + scene.memberId(QStringLiteral("李四"))));
        const QString prefsPath = scene.prefs.filePath();
        QVERIFY(QFile::remove(prefsPath));
        QVERIFY(QDir().mkpath(prefsPath));
        QVERIFY(scene.click(QStringLiteral("duty-swap-save")));
        QVERIFY(scene.item(QStringLiteral("duty-swap-save")));
        QVERIFY(scene.roster().value().swaps.isEmpty());
        QTRY_VERIFY2(scene.hasToastStartingWith(QStringLiteral("值班排班未能保存，请重试")),
                     qPrintable(scene.toastTexts()));
        scene.dismissToasts();
        QVERIFY(QDir(prefsPath).removeRecursively());
        QVERIFY(scene.click(QStringLiteral("duty-swap-save")));
        QTRY_VERIFY(!scene.item(QStringLiteral("duty-swap-save")));
        QCOMPARE(scene.roster().value().swaps.size(), 1);

        QVERIFY(scene.click(QStringLiteral("duty-add-absence")));
        QVERIFY(scene.click(QStringLiteral("duty-absence-save")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("先选择离岗人员")));
        QVERIFY(scene.item(QStringLiteral("duty-absence-save")));
    }

    // Enter in the name field of "加入值班人员" adds the member as "保存" does; Enter on a blank
    // name closes the sheet with nobody added, and Escape closes it too.
    void enterInTheNameFieldAddsTheMember()
    {
        DutyStatsScene scene(1280, 800);
        QVERIFY(scene.load(QStringLiteral("duty/DutyRosterPage.qml")));
        QVERIFY(scene.click(QStringLiteral("duty-add-member")));
        QVERIFY(scene.click(QStringLiteral("duty-member-name-input")));
        for (const char key : {'w', 'a', 'n', 'g'})
            QTest::keyClick(&scene.window, key);
        QTest::keyClick(&scene.window, Qt::Key_Return);
        QTRY_VERIFY(!scene.item(QStringLiteral("duty-member-save")));
        QVERIFY(!scene.memberId(QStringLiteral("wang")).isEmpty());

        QVERIFY(scene.click(QStringLiteral("duty-add-member")));
        QVERIFY(scene.click(QStringLiteral("duty-member-name-input")));
        QTest::keyClick(&scene.window, Qt::Key_Enter);
        QTRY_VERIFY(!scene.item(QStringLiteral("duty-member-save")));
        QCOMPARE(scene.roster().value().config.members.size(), 1);

        QVERIFY(scene.click(QStringLiteral("duty-add-member")));
        QTRY_VERIFY(scene.item(QStringLiteral("duty-member-save")));
        QTest::keyClick(&scene.window, Qt::Key_Escape);
        QTRY_VERIFY(!scene.item(QStringLiteral("duty-member-save")));
        QCOMPARE(scene.roster().value().config.members.size(), 1);
    }

    // A first set-up: the first member, then the anchor picked in an earlier year, then an
    // absence whose end cannot be picked before its start.
    void aFirstSetUpPicksItsDaysInsideTheRangesUnderTheirHeadings()
    {
        DutyStatsScene scene(400);
        QVERIFY(scene.load(QStringLiteral("duty/DutyRosterPage.qml")));
        QVERIFY(scene.click(QStringLiteral("duty-add-member")));
        scene.type(QStringLiteral("duty-member-name-input"), QStringLiteral("张三"));
        QVERIFY(scene.click(QStringLiteral("duty-member-save")));
        const QString zhang = scene.memberId(QStringLiteral("张三"));
        QTRY_VERIFY(scene.item(QStringLiteral("duty-member-") + zhang));
        scene.dismissToasts();
        QVERIFY(scene.shot(QStringLiteral("duty_roster_first_setup_400_light")));

        QVERIFY(scene.click(QStringLiteral("duty-anchor-row")));
        QTRY_COMPARE(scene.text(QStringLiteral("ccp-heading")), QStringLiteral("选择起始锚点日"));
        QVERIFY(scene.click(QStringLiteral("ccp-prev-year")));
        QVERIFY(scene.click(QStringLiteral("ccp-prev-year")));
        QTRY_VERIFY(scene.item(QStringLiteral("m2024-2")));
        QVERIFY(scene.waitStill());  // the month has slid in
        QVERIFY(scene.click(QStringLiteral("ccp-day-1")));
        QVERIFY(scene.click(QStringLiteral("ccp-ok")));
        QTRY_COMPARE(scene.roster().value().config.anchor, QDate(2024, 3, 1));
        QTRY_COMPARE(scene.item(QStringLiteral("duty-anchor-row"))->property("dayKey").toString(),
                     QStringLiteral("2024-03-01"));
        // The years before the first day cannot be reached.
        QVERIFY(scene.click(QStringLiteral("duty-anchor-row")));
        for (int i = 0; i < 6; ++i)
            QVERIFY(scene.click(QStringLiteral("ccp-prev-year")));
        QTRY_VERIFY(scene.item(QStringLiteral("m2020-0")));
        QVERIFY(!scene.item(QStringLiteral("ccp-prev-month"))->isEnabled());
        QVERIFY(scene.click(QStringLiteral("ccp-cancel")));

        QVERIFY(scene.click(QStringLiteral("duty-add-absence")));
        QVERIFY(scene.click(QStringLiteral("duty-absence-member-") + zhang));
        QVERIFY(scene.click(QStringLiteral("duty-absence-start")));
        QTRY_COMPARE(scene.text(QStringLiteral("ccp-heading")), QStringLiteral("离岗开始日"));
        QVERIFY(scene.click(QStringLiteral("ccp-day-10")));
        QVERIFY(scene.click(QStringLiteral("ccp-ok")));
        QTRY_COMPARE(scene.item(QStringLiteral("duty-absence-start"))->property("dayKey").toString(),
                     QStringLiteral("2026-03-10"));
        QVERIFY(scene.click(QStringLiteral("duty-absence-end")));
        QTRY_COMPARE(scene.text(QStringLiteral("ccp-heading")), QStringLiteral("离岗结束日（含）"));
        QVERIFY(scene.shot(QStringLiteral("duty_absence_end_picker_400_light")));  // once the title has faded over
        // A day before the start takes no tap; one after it does.
        QVERIFY(scene.click(QStringLiteral("ccp-day-5")));
        QCOMPARE(scene.text(QStringLiteral("ccp-title")), QStringLiteral("2026年3月10日 周二"));
        QVERIFY(scene.click(QStringLiteral("ccp-day-12")));
        QVERIFY(scene.click(QStringLiteral("ccp-ok")));
        QTRY_COMPARE(scene.item(QStringLiteral("duty-absence-end"))->property("dayKey").toString(),
                     QStringLiteral("2026-03-12"));
        QVERIFY(scene.click(QStringLiteral("duty-absence-save")));
        QTRY_COMPARE(scene.roster().value().absences.size(), 1);
        QCOMPARE(scene.roster().value().absences.at(0).end, QDate(2026, 3, 12));
    }

    void theRosterPageBindsRemovesAndMovesMembers()
    {
        DutyStatsScene scene(1280);
        scene.addRoster();
        QVERIFY(scene.load(QStringLiteral("duty/DutyRosterPage.qml")));
        const QString zhang = scene.memberId(QStringLiteral("张三"));
        QVERIFY(scene.click(QStringLiteral("duty-set-self-") + zhang));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("已绑定「我」= 张三")));
        QCOMPARE(scene.roster().value().config.selfId, zhang);

        QVERIFY(scene.click(QStringLiteral("duty-remove-member-") + zhang));
        QTRY_VERIFY(scene.item(QStringLiteral("confirm-ok")));
        QVERIFY(scene.click(QStringLiteral("confirm-ok")));
        QTRY_VERIFY(!scene.item(QStringLiteral("duty-member-") + zhang));
        QVERIFY(scene.roster().value().config.selfId.isEmpty());
        QVERIFY(scene.roster().value().swaps.isEmpty());
        QCOMPARE(scene.text(QStringLiteral("duty-set-self-") + scene.memberId(QStringLiteral("李四"))),
                 QStringLiteral("是我"));

        // Dragging the first row's handle two rows down.
        const QString li = scene.memberId(QStringLiteral("李四"));
        QQuickItem *handle = scene.item(QStringLiteral("duty-drag-") + li);
        QVERIFY(handle);
        const QPoint from = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        QTest::mousePress(&scene.window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 12; ++step)
            QTest::mouseMove(&scene.window, from + QPoint(0, step * 9));
        QTest::mouseRelease(&scene.window, Qt::LeftButton, {}, from + QPoint(0, 108));
        QTRY_COMPARE(scene.roster().value().config.members.at(2).id, li);
    }

    // Each member's leader switch stands under its label in both layouts, clear of the name;
    // on the desktop its tooltip says what it does; flipping it still sets the flag.
    void theLeaderSwitchOfEachMemberIsLabelled()
    {
        for (const int width : {400, 1280}) {
            DutyStatsScene scene(width);
            scene.roster().addMember(QStringLiteral("欧阳建国同志"), false);
            scene.roster().addMember(QStringLiteral("陈主任"), true);
            QVERIFY(scene.load(QStringLiteral("duty/DutyRosterPage.qml")));
            for (const char *name : {"欧阳建国同志", "陈主任"}) {
                const QString id = scene.memberId(QString::fromUtf8(name));
                QTRY_VERIFY(scene.item(QStringLiteral("duty-leader-switch-") + id));
                QQuickItem *toggle = scene.item(QStringLiteral("duty-leader-switch-") + id);
                QQuickItem *label = scene.item(QStringLiteral("duty-leader-label-") + id);
                QQuickItem *memberName = scene.item(QStringLiteral("duty-member-name-") + id);
                QVERIFY2(label, name);
                QCOMPARE(label->property("text").toString(), QStringLiteral("仅带班"));
                const QRectF switchBox = toggle->mapRectToScene(toggle->boundingRect());
                const QRectF labelBox = label->mapRectToScene(label->boundingRect());
                const QRectF nameBox = memberName->mapRectToScene(memberName->boundingRect());
                // The label sits just before the switch, on its line, and the name ends before it.
                QVERIFY2(labelBox.right() <= switchBox.left() && switchBox.left() - labelBox.right() < 12, name);
                QVERIFY2(labelBox.top() < switchBox.bottom() && switchBox.top() < labelBox.bottom(), name);
                QVERIFY2(nameBox.right() < labelBox.left(), name);
            }
            const QString member = scene.memberId(QStringLiteral("欧阳建国同志"));
            QQuickItem *toggle = scene.item(QStringLiteral("duty-leader-switch-") + member);
            QTest::mouseMove(&scene.window,
                             toggle->mapToScene(QPointF(toggle->width() / 2, toggle->height() / 2)).toPoint());
            QTRY_VERIFY(tooltipShown(scene.window.contentItem(), QStringLiteral("仅记录带班（领导：不参与排班轮转）")));
            QVERIFY(scene.click(QStringLiteral("duty-leader-switch-") + member));
            QTRY_VERIFY(scene.roster().value().config.members.at(0).leaderOnly);
        }
    }

    void theDutyCardsShowTheOwnTurnAndRecordTheCheckin()
    {
        // The user, 王五, is on duty today.
        DutyStatsScene scene(400, 1180);
        scene.addRoster();
        QVERIFY(scene.load(QStringLiteral("duty/DutyFoldBar.qml"), true));
        QCOMPARE(scene.text(QStringLiteral("home-duty-name")), QStringLiteral("今日值班 · 王五"));
        QCOMPARE(scene.text(QStringLiteral("home-duty-line")), QStringLiteral("今天轮到你值班"));
        QVERIFY(scene.click(QStringLiteral("home-duty-toggle")));
        QTRY_VERIFY(scene.item(QStringLiteral("duty-today-card")));
        QCOMPARE(scene.text(QStringLiteral("duty-today-name")), QStringLiteral("我 · 王五"));
        QVERIFY(!scene.item(QStringLiteral("duty-ledger-row-6")));
        QVERIFY(scene.click(QStringLiteral("duty-ledger-toggle")));
        QTRY_VERIFY(scene.item(QStringLiteral("duty-ledger-row-6")));
        QCOMPARE(scene.text(QStringLiteral("duty-ledger-actual-6")), QStringLiteral("王五（未打卡）"));

        QVERIFY(scene.click(QStringLiteral("duty-checkin-do")));
        QTRY_VERIFY(scene.item(QStringLiteral("duty-checkin-confirm-do")));
        QCOMPARE(scene.text(QStringLiteral("duty-checkin-text")), QStringLiteral("03-06 周五，王五确认本人到岗值班？"));
        QVERIFY(scene.click(QStringLiteral("duty-checkin-confirm-do")));
        QTRY_VERIFY(scene.hasToast(QStringLiteral("已记录：王五 值班打卡")));
        QTRY_VERIFY(scene.item(QStringLiteral("duty-checkin-undo")));
        QCOMPARE(scene.text(QStringLiteral("duty-ledger-actual-6")), QStringLiteral("王五"));
        QCOMPARE(scene.text(QStringLiteral("duty-ledger-summary")),
                 QStringLiteral("应值 31 天 · 实值 3 天 · 我已值 1 次"));

        scene.dismissToasts();
        QVERIFY(scene.click(QStringLiteral("home-duty-collapse")));
        QTRY_VERIFY(scene.item(QStringLiteral("home-duty-toggle")));
    }

    void theCalendarBoardFollowsTheRosterAsItChanges()
    {
        DutyStatsScene scene(400);
        CalendarBoardState board;
        board.attach(*scene.container);
        const auto todaysTitles = [&board] {
            QStringList titles;
            for (const DayEntry &entry : board.entryMap().entriesOn(kDutyToday))
                titles.append(entry.title);
            return titles;
        };
        QVERIFY(todaysTitles().isEmpty());
        scene.roster().addMember(QStringLiteral("张三"), false);
        QCOMPARE(todaysTitles(), QStringList{QStringLiteral("值班 · 张三")});
        scene.roster().updateMember(scene.memberId(QStringLiteral("张三")), QStringLiteral("张三丰"), std::nullopt);
        QCOMPARE(todaysTitles(), QStringList{QStringLiteral("值班 · 张三丰")});
    }

    void theStatisticsCockpitShowsItsTextsAndSwitchesLayoutAt620()
    {
        // The page's body is 28 narrower than the window.
        for (const int body : {619, 620}) {
            DutyStatsScene scene(body + 28);
            scene.addTasks();
            QVERIFY(scene.load(QStringLiteral("stats/StatsPage.qml")));
            QTRY_COMPARE(scene.text(QStringLiteral("stats_domain_sub_meeting")), QStringLiteral("办结 2 · 在办 1"));
            QQuickItem *meeting = scene.item(QStringLiteral("stats_domain_meeting"));
            QCOMPARE(findShownItem(meeting, QStringLiteral("stats_domain_ring_text"))->property("text").toString(),
                     QStringLiteral("67%"));
            QVERIFY(findShownItem(meeting, QStringLiteral("stats_domain_badge_meeting")));
            QCOMPARE(scene.text(QStringLiteral("stats_domain_total_meeting")), QStringLiteral("3"));
            QCOMPARE(scene.text(QStringLiteral("stats_active_in_progress_value")), QStringLiteral("3"));
            QVERIFY(scene.item(QStringLiteral("stats_domain_mini_bars")));

            const bool wide = body >= 620;
            // The third card stands beside the first when wide, below it when narrow.
            const qreal firstY = scene.item(QStringLiteral("stats_domain_meeting"))->y();
            const qreal thirdY = scene.item(QStringLiteral("stats_domain_trip"))->y();
            QCOMPARE(thirdY == firstY, wide);
            QCOMPARE(scene.item(QStringLiteral("stats_metrics_second_row")) == nullptr, wide);
            QCOMPARE(scene.item(QStringLiteral("stats_metrics_first_row"))->property("cells").toList().size(),
                     wide ? 5 : 2);
        }
    }

    void aCockpitCardOpensItsDomain()
    {
        DutyStatsScene scene(400);
        scene.addTasks();
        TabIndexNotifier::of(*scene.container).setIndex(3);
        QVERIFY(scene.load(QStringLiteral("stats/StatsPage.qml")));
        QTRY_VERIFY(scene.item(QStringLiteral("stats_domain_meeting")));
        QSignalSpy pushes(scene.container->shell().navigator(), &AppNavigator::pushRequested);

        QVERIFY(scene.click(QStringLiteral("stats_domain_meeting")));
        QCOMPARE(scene.container->taskList().categoryFilterProvider()->categoryText(), QStringLiteral("会议"));
        QCOMPARE(TabIndexNotifier::of(*scene.container).index(), 0);
        QVERIFY(scene.click(QStringLiteral("stats_domain_cabinet")));
        QCOMPARE(pushes.size(), 1);
        QVERIFY(pushes[0][0].toUrl().toString().endsWith(QStringLiteral("/cabinet/phone/CabinetPage.qml")));

        // The granularity lives in the container and the dimension tab changes nothing.
        QVERIFY(scene.click(QStringLiteral("stats_heatmap_granularity_weekly")));
        QCOMPARE(scene.container->calendar().heatmapGranularityProvider()->index(), 1);
        QVERIFY(scene.click(QStringLiteral("stats_dimension_tab_0")));
        QCOMPARE(pushes.size(), 1);
        QCOMPARE(scene.text(QStringLiteral("stats_heatmap_year_total")), QStringLiteral("2026 年共 11 项活动"));
    }

    void rendersTheDutyAndStatisticsScreensNarrowAndWideInBothThemes()
    {
        Theme::applyApplicationFont();
        for (const bool dark : {false, true}) {
            for (const int width : {400, 1280}) {
                const QString suffix = QStringLiteral("%1_%2").arg(width).arg(themeName(dark));
                {
                    DutyStatsScene scene(width, 1180, dark);
                    scene.addRoster();
                    QVERIFY(scene.load(QStringLiteral("duty/DutyRosterPage.qml")));
                    QVERIFY(scene.shot(QStringLiteral("duty_roster_") + suffix));
                }
                {
                    DutyStatsScene scene(width, 1180, dark);
                    scene.addRoster();
                    QVERIFY(scene.load(QStringLiteral("duty/DutyFoldBar.qml"), true));
                    QVERIFY(scene.click(QStringLiteral("home-duty-toggle")));
                    QVERIFY(scene.click(QStringLiteral("duty-ledger-toggle")));
                    QVERIFY(scene.shot(QStringLiteral("duty_cards_") + suffix));
                }
                {
                    DutyStatsScene scene(width, 1500, dark);
                    scene.addTasks();
                    QVERIFY(scene.load(QStringLiteral("stats/StatsPage.qml")));
                    QTRY_VERIFY(scene.item(QStringLiteral("stats_domain_meeting")));
                    // The bars have grown in.
                    const auto grown = [&scene] {
                        QQuickItem *plot = scene.item(QStringLiteral("trend_plot"));
                        return plot && plot->property("grow").toReal() == 1.0;
                    };
                    QTRY_VERIFY(grown());
                    QVERIFY(scene.shot(QStringLiteral("stats_") + suffix));
                }
            }
        }
    }
};

LEDRA_QTEST_MAIN(DutyStatsScreensTest)
#include "duty_stats_screens_test.moc"
