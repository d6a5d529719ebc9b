// The duty roster page's state and the duty cards' state over a real roster store, on a fixed
// day (Friday 6 March 2026): the refusals, the 14 days ahead, the month ledger, the own-turn
// line and the check-in dialog.
#include "core/calendar/duty_roster_store.h"
#include "core/platform/clock.h"
#include "core/platform/preference_store.h"
#include "pages/calendar/duty/duty_cards_state.h"
#include "pages/calendar/duty/duty_roster_page_state.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const QDate kRosterToday(2026, 3, 6);
const QDateTime kRosterNow(kRosterToday, QTime(9, 30));

class DutyStatesTest : public ::testing::Test
{
protected:
    DutyStatesTest()
    {
        page.attach(store, kRosterToday);
        cards.attach(store, kRosterToday);
    }

    QString idOf(const QString &name) const
    {
        for (const DutyMember &member : store.value().config.members) {
            if (member.name == name)
                return member.id;
        }
        return {};
    }

    QVariant preview(int row, const char *role) { return page.preview()->valueAt(row, QString::fromLatin1(role)); }
    QVariant ledger(int day, const char *role) { return cards.ledger()->valueAt(day - 1, QString::fromLatin1(role)); }

    // Three members added today: 张三 is on duty on the 6th, 李四 on the 7th, 王五 on the 8th.
    void addThree()
    {
        for (const char *name : {"张三", "李四", "王五"})
            page.addMember(QString::fromUtf8(name), false);
    }

    void breakTheFile()
    {
        QFile::remove(prefsPath);
        QDir().mkpath(prefsPath);
    }

    TempHome home;
    QString prefsPath = home.filePath(QStringLiteral("prefs.json"));
    FixedClock clock{kRosterNow};
    PreferenceStore prefs{prefsPath};
    DutyRosterStore store{prefs, clock, [] { return kRosterToday; }};
    DutyRosterPageState page;
    DutyCardsState cards;
};

TEST_F(DutyStatesTest, TheSheetsRefuseWithTheirMessagesAndKeepTheirEntries)
{
    QSignalSpy toasts(&page, &DutyRosterPageState::toastRequested);
    const auto lastToast = [&] { return toasts.last().at(0).toString(); };

    EXPECT_FALSE(page.openAbsenceForm());
    EXPECT_EQ(lastToast(), QStringLiteral("先在名单中加入人员"));
    EXPECT_EQ(toasts.last().at(1).toString(), QStringLiteral("info_outline"));
    page.addMember(QStringLiteral("张三"), false);
    EXPECT_FALSE(page.openSwapForm());
    EXPECT_EQ(lastToast(), QStringLiteral("换班需要名单中至少 2 人"));
    page.addMember(QStringLiteral("李四"), false);
    ASSERT_TRUE(page.openSwapForm());

    // The same member twice, then only one of them chosen.
    const QString zhang = idOf(QStringLiteral("张三"));
    page.setSwapFirstId(zhang);
    page.setSwapSecondId(zhang);
    EXPECT_FALSE(page.saveSwap());
    EXPECT_EQ(lastToast(), QStringLiteral("请选择两个不同的人"));
    page.setSwapSecondId(QString());
    EXPECT_FALSE(page.saveSwap());
    EXPECT_EQ(page.swapFirstId(), zhang);
    EXPECT_TRUE(store.value().swaps.isEmpty());
    // Switching to a cover keeps the chosen members and renames the pickers.
    page.setSwapSecondId(idOf(QStringLiteral("李四")));
    page.setSwapKind(1);
    EXPECT_EQ(page.swapFirstCaption(), QStringLiteral("被顶替人"));
    EXPECT_EQ(page.swapSecondCaption(), QStringLiteral("顶替人"));
    EXPECT_TRUE(page.saveSwap());
    ASSERT_EQ(store.value().swaps.size(), 1);
    EXPECT_EQ(store.value().swaps[0].kind, DutySwapKind::cover);
    EXPECT_EQ(store.value().swaps[0].aId, zhang);

    ASSERT_TRUE(page.openAbsenceForm());
    EXPECT_EQ(page.absenceStartKey(), QStringLiteral("2026-03-06"));
    EXPECT_FALSE(page.saveAbsence(QStringLiteral("培训")));
    EXPECT_EQ(lastToast(), QStringLiteral("先选择离岗人员"));
    // A start after the end moves the end with it.
    page.pickAbsenceEnd(QDateTime(QDate(2026, 3, 8), QTime(0, 0)));
    page.pickAbsenceStart(QDateTime(QDate(2026, 3, 12), QTime(0, 0)));
    EXPECT_EQ(page.absenceEndKey(), QStringLiteral("2026-03-12"));
    // The end picker offers the start day onwards, every picker nothing after 2035-01-01.
    page.pickAbsenceEnd(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(page.absenceEndKey(), QStringLiteral("2026-03-12"));
    page.pickAbsenceEnd(QDateTime(QDate(2040, 1, 1), QTime(0, 0)));
    EXPECT_EQ(page.absenceEndKey(), QStringLiteral("2035-01-01"));
}

TEST_F(DutyStatesTest, AFailedWriteShowsTheFailureAndKeepsTheOpenSheet)
{
    addThree();
    ASSERT_TRUE(page.openSwapForm());
    page.setSwapFirstId(idOf(QStringLiteral("张三")));
    page.setSwapSecondId(idOf(QStringLiteral("李四")));
    breakTheFile();
    QSignalSpy toasts(&page, &DutyRosterPageState::toastRequested);

    EXPECT_FALSE(page.saveSwap());
    ASSERT_EQ(toasts.count(), 1);
    EXPECT_TRUE(toasts[0][0].toString().startsWith(QStringLiteral("值班排班未能保存，请重试")));
    EXPECT_EQ(toasts[0][1].toString(), QStringLiteral("error_outline"));
    EXPECT_EQ(page.swapFirstId(), idOf(QStringLiteral("张三")));
    EXPECT_EQ(page.swaps()->count(), 0);

    QDir(prefsPath).removeRecursively();
    EXPECT_TRUE(page.saveSwap());
    EXPECT_EQ(page.swaps()->count(), 1);
}

TEST_F(DutyStatesTest, NamesThatCouldNotBeReadRightAreRefusedWhenAddedAndWhenRenamed)
{
    addThree();
    const QString zhang = idOf(QStringLiteral("张三"));
    const struct
    {
        const char *what;
        QString name;
        QString refusal;
    } cases[] = {
        {"longer than twenty characters", QString(21, QChar(0x738B)), QStringLiteral("姓名限 20 字以内")},
        {"a direction override", QStringLiteral("王\u202E芳"), QStringLiteral("姓名不能含控制字符或方向字符")},
        {"control characters only", QStringLiteral("\x07\x08"), QStringLiteral("姓名不能含控制字符或方向字符")},
        {"a line separator", QStringLiteral("王\u2028芳"), QStringLiteral("姓名不能含控制字符或方向字符")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy toasts(&page, &DutyRosterPageState::toastRequested);
        const DutyRosterData before = store.value();
        EXPECT_FALSE(page.addMember(c.name, false)) << "the sheet stays open";
        EXPECT_FALSE(page.renameMember(zhang, c.name)) << "the rename comes back";
        ASSERT_EQ(toasts.count(), 2);
        EXPECT_EQ(toasts[0][0].toString(), c.refusal);
        EXPECT_EQ(toasts[1][0].toString(), c.refusal);
        EXPECT_EQ(toasts[0][1].toString(), QStringLiteral("info_outline"));
        EXPECT_EQ(store.value(), before);
    }

    // Twenty characters, and a name typed with blanks around it, are names.
    EXPECT_TRUE(page.addMember(QString(20, QChar(0x738B)), false));
    EXPECT_TRUE(page.renameMember(zhang, QStringLiteral(" 张三丰 ")));
    EXPECT_EQ(store.value().config.members.size(), 4);
    EXPECT_EQ(store.value().config.memberById(zhang)->name, QStringLiteral(" 张三丰 "));
}

TEST_F(DutyStatesTest, TheListTakesAtMostAHundredMembers)
{
    QList<DutyMember> members;
    for (int i = 0; i < 99; ++i)
        members.append({QStringLiteral("m%1").arg(i), QStringLiteral("成员%1").arg(i), false});
    ASSERT_FALSE(store.setMembers(members));
    QSignalSpy toasts(&page, &DutyRosterPageState::toastRequested);

    EXPECT_TRUE(page.addMember(QStringLiteral("第一百人"), false));
    EXPECT_FALSE(page.addMember(QStringLiteral("第一百零一人"), false));
    ASSERT_EQ(toasts.count(), 1);
    EXPECT_EQ(toasts[0][0].toString(), QStringLiteral("名单最多 100 人"));
    EXPECT_EQ(store.value().config.members.size(), 100);
    EXPECT_EQ(store.value().config.members.back().name, QStringLiteral("第一百人"));
}

TEST_F(DutyStatesTest, ThePreviewShowsTheNextFourteenDaysWithTheirOrigins)
{
    // An empty roster: nobody can be on duty.
    ASSERT_EQ(page.preview()->count(), 14);
    for (int row = 0; row < 14; ++row)
        EXPECT_EQ(preview(row, "name").toString(), QStringLiteral("—（无人可排）")) << row;
    EXPECT_EQ(page.members()->count(), 0);

    addThree();
    const QString zhang = idOf(QStringLiteral("张三"));
    const QString li = idOf(QStringLiteral("李四"));
    page.bindSelf(li);
    store.addAbsence(idOf(QStringLiteral("王五")), QDate(2026, 3, 8), QDate(2026, 3, 8), QString());
    store.addSwap(QDate(2026, 3, 9), zhang, li, DutySwapKind::swap);

    const struct
    {
        int row;
        const char *date;
        const char *name;
        bool mine;
        const char *origin;
    } rows[] = {
        {0, "今天 03-06", "张三", false, ""},     {1, "03-07 周六", "李四", true, ""},
        {2, "03-08 周日", "张三", false, "顶班"}, {3, "03-09 周一", "李四", true, "换班"},
        {13, "03-19 周四", "李四", true, ""},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(preview(row.row, "dateText").toString(), QString::fromUtf8(row.date)) << row.row;
        EXPECT_EQ(preview(row.row, "name").toString(), QString::fromUtf8(row.name)) << row.row;
        EXPECT_EQ(preview(row.row, "mine").toBool(), row.mine) << row.row;
        EXPECT_EQ(preview(row.row, "origin").toString(), QString::fromUtf8(row.origin)) << row.row;
    }

    // Every member a leader: nobody takes a turn.
    for (const QString &id : {zhang, li, idOf(QStringLiteral("王五"))})
        page.setLeaderOnly(id, true);
    EXPECT_EQ(preview(0, "name").toString(), QStringLiteral("—（无人可排）"));
    EXPECT_EQ(page.memberChoices().first().toMap().value(QStringLiteral("label")).toString(),
              QStringLiteral("张三·带班"));
}

TEST_F(DutyStatesTest, TheMemberRowsOfferToBindTheUserAndRemovingTheUserUnbinds)
{
    addThree();
    const QString zhang = idOf(QStringLiteral("张三"));
    EXPECT_EQ(page.members()->valueAt(1, QStringLiteral("linkText")).toString(), QStringLiteral("是我"));
    QSignalSpy toasts(&page, &DutyRosterPageState::toastRequested);
    page.bindSelf(zhang);
    EXPECT_EQ(toasts.last().at(0).toString(), QStringLiteral("已绑定「我」= 张三"));
    EXPECT_TRUE(page.members()->valueAt(0, QStringLiteral("isSelf")).toBool());
    EXPECT_EQ(page.members()->valueAt(1, QStringLiteral("linkText")).toString(), QStringLiteral("设为我"));
    EXPECT_EQ(page.removeQuestion(zhang), QStringLiteral("「张三」移出后，其特殊期/换班/打卡记录一并清除。"));

    page.removeMember(zhang);
    EXPECT_EQ(page.members()->count(), 2);
    EXPECT_EQ(page.members()->valueAt(0, QStringLiteral("linkText")).toString(), QStringLiteral("是我"));
    // The rows keep their order after a drag: the last one moved to the top.
    page.moveMember(1, 0);
    EXPECT_EQ(page.members()->valueAt(0, QStringLiteral("name")).toString(), QStringLiteral("王五"));
}

TEST_F(DutyStatesTest, TheOwnTurnLineFollowsTheUsersNextDuty)
{
    EXPECT_FALSE(cards.hasMembers());
    addThree();
    EXPECT_EQ(cards.ownTurnLine(), QStringLiteral("未绑定身份"));
    EXPECT_FALSE(cards.checkinShown());

    const struct
    {
        const char *self;
        const char *line;
        bool mine;
    } cases[] = {
        {"张三", "今天轮到你值班", true},
        {"李四", "明天轮到你值班", false},
        {"王五", "还有 2 天轮到你（03-08）", false},
    };
    for (const auto &c : cases) {
        page.bindSelf(idOf(QString::fromUtf8(c.self)));
        EXPECT_EQ(cards.ownTurnLine(), QString::fromUtf8(c.line)) << c.self;
        EXPECT_EQ(cards.mine(), c.mine) << c.self;
        EXPECT_EQ(cards.checkinShown(), c.mine) << c.self;
    }
    EXPECT_EQ(cards.nameShown(), QStringLiteral("张三"));

    // Every member a leader: nobody on duty, no turn ahead.
    for (const char *name : {"张三", "李四", "王五"})
        page.setLeaderOnly(idOf(QString::fromUtf8(name)), true);
    EXPECT_EQ(cards.nameShown(), QStringLiteral("—"));
    EXPECT_EQ(cards.ownTurnLine(), QStringLiteral("近期未排到你"));
    EXPECT_EQ(cards.ledgerSummary(), QStringLiteral("应值 0 天 · 实值 0 天 · 我已值 0 次"));
}

TEST_F(DutyStatesTest, TheLedgerCountsTheMonthAndTheCheckinDialogWritesOnce)
{
    addThree();
    const QString zhang = idOf(QStringLiteral("张三"));
    const QString li = idOf(QStringLiteral("李四"));
    ASSERT_EQ(cards.ledger()->count(), 31);
    EXPECT_EQ(cards.ledgerTitle(), QStringLiteral("3 月值班台账"));
    EXPECT_EQ(cards.ledgerSummary(), QStringLiteral("应值 31 天 · 实值 0 天"));
    EXPECT_EQ(ledger(6, "dateText").toString(), QStringLiteral("03-06 五"));
    EXPECT_TRUE(ledger(6, "isToday").toBool());
    EXPECT_EQ(ledger(6, "actual").toString(), QStringLiteral("张三（未打卡）"));

    // A cover on the 9th: 张三 is due, 李四 takes the day.
    store.addSwap(QDate(2026, 3, 9), zhang, li, DutySwapKind::cover);
    EXPECT_EQ(ledger(9, "planned").toString(), QStringLiteral("张三"));
    EXPECT_EQ(ledger(9, "actual").toString(), QStringLiteral("李四（未打卡）"));
    EXPECT_EQ(ledger(9, "status").toString(), QStringLiteral("顶替"));
    // An absence: the same member under both, no status.
    store.addAbsence(idOf(QStringLiteral("王五")), QDate(2026, 3, 11), QDate(2026, 3, 11), QString());
    EXPECT_EQ(ledger(11, "planned").toString(), QStringLiteral("张三"));
    EXPECT_EQ(ledger(11, "actual").toString(), QStringLiteral("张三（未打卡）"));
    EXPECT_EQ(ledger(11, "status").toString(), QStringLiteral("—"));

    page.bindSelf(zhang);
    cards.openCheckin();
    EXPECT_FALSE(cards.dialogDone());
    EXPECT_EQ(cards.dialogTitle(), QStringLiteral("确认值班打卡"));
    EXPECT_EQ(cards.dialogText(), QStringLiteral("03-06 周五，张三确认本人到岗值班？"));
    EXPECT_EQ(cards.dialogCountLine(), QStringLiteral("本月已确认值班 0 次（与日历打卡标记同口径）"));
    QSignalSpy toasts(&cards, &DutyCardsState::toastRequested);
    EXPECT_TRUE(cards.confirmCheckin());
    EXPECT_EQ(toasts.last().at(0).toString(), QStringLiteral("已记录：张三 值班打卡"));
    EXPECT_TRUE(cards.checkinDone());
    EXPECT_EQ(ledger(6, "actual").toString(), QStringLiteral("张三"));
    EXPECT_EQ(ledger(6, "tone").toString(), QStringLiteral("mine"));
    EXPECT_EQ(cards.ledgerSummary(), QStringLiteral("应值 31 天 · 实值 1 天 · 我已值 1 次"));

    // A leader who checks in shows beside the member on duty.
    page.addMember(QStringLiteral("王主任"), true);
    store.checkin(kRosterToday, idOf(QStringLiteral("王主任")));
    EXPECT_EQ(ledger(6, "leaders").toString(), QStringLiteral("带班·王主任"));
    cards.openCheckinFor(kRosterToday, idOf(QStringLiteral("王主任")));
    EXPECT_EQ(cards.dialogText(), QStringLiteral("撤销 王主任 03-06 周五 的值班打卡？"));

    cards.openCheckin();
    EXPECT_EQ(cards.dialogTitle(), QStringLiteral("撤销值班打卡"));
    EXPECT_TRUE(cards.confirmCheckin());
    EXPECT_EQ(toasts.last().at(0).toString(), QStringLiteral("已撤销打卡"));
    EXPECT_FALSE(cards.checkinDone());
    EXPECT_EQ(ledger(6, "actual").toString(), QStringLiteral("张三（未打卡）"));
}

}  // namespace
