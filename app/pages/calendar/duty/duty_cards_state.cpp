#include "pages/calendar/duty/duty_cards_state.h"

#include "core/calendar/calendar_grid.h"
#include "core/calendar/duty_roster_store.h"
#include "core/calendar/duty_rotation.h"
#include "core/utils/date_utils.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QStringList>
#include <QVariantMap>

namespace {

QString nameOf(const DutyRosterConfig &config, const std::optional<QString> &id)
{
    if (!id)
        return QStringLiteral("—");
    const std::optional<DutyMember> member = config.memberById(*id);
    return member ? member->name : QStringLiteral("—");
}

QDateTime midnight(const QDate &day)
{
    return QDateTime(day, QTime(0, 0));
}

}  // namespace

DutyCardsState::DutyCardsState(QObject *parent)
    : QObject(parent),
      m_ledger({"key", "dateText", "isToday", "planned", "actual", "tone", "leaders", "status", "statusAccent"})
{
    m_today = QDate::currentDate();
    rebuild();
}

void DutyCardsState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void DutyCardsState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    attach(providers.calendar().dutyRosterProvider(), providers.foundation().nowProvider().date());
    connect(&providers.foundation().nowNotifier(), &ProviderNotifier::changed, this, [this, &providers] {
        m_today = providers.foundation().nowProvider().date();
        rebuild();
    });
}

void DutyCardsState::attach(DutyRosterStore &store, const QDate &today)
{
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = &store;
    m_today = today;
    connect(&store, &DutyRosterStore::changed, this, &DutyCardsState::rebuild);
    rebuild();
}

const DutyRosterData &DutyCardsState::roster() const
{
    static const DutyRosterData empty = DutyRosterData::empty();
    return m_store ? m_store->value() : empty;
}

bool DutyCardsState::checkinDone() const
{
    const QString &selfId = roster().config.selfId;
    return !selfId.isEmpty() && isCheckinDone(roster().checkins, m_today, selfId);
}

QString DutyCardsState::ledgerTitle() const
{
    return QString::number(m_today.month()) + QStringLiteral(" 月值班台账");
}

void DutyCardsState::rebuild()
{
    const DutyRosterData &data = roster();
    const DutyRosterConfig &config = data.config;
    const DutyDayResult today = resolveDutyDay(data, m_today);
    const std::optional<DutyMember> me = config.self();

    m_nameShown = nameOf(config, today.memberId);
    m_mine = me && today.memberId == me->id;
    m_originLabel = today.origin == DutyDayOrigin::plan ? QString() : labelOf(today.origin);
    m_note = today.note;
    if (!me) {
        m_ownTurnLine = QStringLiteral("未绑定身份");
    } else if (m_mine) {
        m_ownTurnLine = QStringLiteral("今天轮到你值班");
    } else if (const std::optional<NextSelfDuty> next = nextSelfDuty(data, m_today); !next) {
        m_ownTurnLine = QStringLiteral("近期未排到你");
    } else if (next->daysAhead > 1) {
        m_ownTurnLine = QStringLiteral("还有 %1 天轮到你（%2）").arg(next->daysAhead).arg(fmtMd(next->day));
    } else {
        m_ownTurnLine = QStringLiteral("明天轮到你值班");
    }

    // The ledger of today's month.
    const QList<DutyLedgerRow> rows = monthLedger(data, firstDayOfMonth(m_today));
    QList<QVariantMap> lines;
    int due = 0;
    int done = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const DutyLedgerRow &row = rows[i];
        const std::optional<QString> &resolved = row.result.memberId;
        const bool checked = row.actualId().has_value();
        if (resolved)
            ++due;
        if (checked)
            ++done;
        QStringList leaders;
        for (const QString &id : row.leaderCheckins())
            leaders.append(nameOf(config, id));
        const bool changedHands = resolved && resolved != row.plannedId;
        const QString weekday = weekdayCn(row.day);
        QString tone = QStringLiteral("faint");
        if (resolved && !config.selfId.isEmpty() && *resolved == config.selfId)
            tone = QStringLiteral("mine");
        else if (checked)
            tone = QStringLiteral("checked");
        lines.append({{QStringLiteral("key"), QString::number(i + 1)},
                      {QStringLiteral("dateText"), fmtMd(row.day) + QLatin1Char(' ') + weekday.mid(1)},
                      {QStringLiteral("isToday"), row.day == m_today},
                      {QStringLiteral("planned"), nameOf(config, row.plannedId)},
                      {QStringLiteral("actual"),
                       nameOf(config, resolved) + (checked ? QString() : QStringLiteral("（未打卡）"))},
                      {QStringLiteral("tone"), tone},
                      {QStringLiteral("leaders"),
                       leaders.isEmpty() ? QString() : QStringLiteral("带班·") + leaders.join(QStringLiteral("、"))},
                      {QStringLiteral("status"), changedHands ? labelOf(row.result.origin) : QStringLiteral("—")},
                      {QStringLiteral("statusAccent"), changedHands}});
    }
    m_ledger.setRows(lines);
    m_ledgerSummary = QStringLiteral("应值 %1 天 · 实值 %2 天").arg(due).arg(done);
    if (!config.selfId.isEmpty() && !rows.isEmpty()) {
        const int mineCount = memberCheckinCount(data.checkins, config.selfId, rows.first().day, rows.last().day);
        m_ledgerSummary += QStringLiteral(" · 我已值 %1 次").arg(mineCount);
    }
    emit changed();
}

void DutyCardsState::openRoster()
{
    if (m_providers)
        m_providers->shell().navigator()->push(QStringLiteral("/duty-roster"));
}

void DutyCardsState::openCheckin()
{
    openCheckinFor(m_today, roster().config.selfId);
}

void DutyCardsState::openCheckinFor(const QDate &day, const QString &memberId)
{
    const DutyRosterData &data = roster();
    const std::optional<DutyMember> member = data.config.memberById(memberId);
    m_dialogDay = day;
    m_dialogMember = memberId;
    m_dialogName = member ? member->name : QString();
    m_dialogDone = isCheckinDone(data.checkins, day, memberId);
    const QString dateText = fmtDate(midnight(day));
    if (m_dialogDone) {
        m_dialogText =
            QStringLiteral("撤销 ") + m_dialogName + QLatin1Char(' ') + dateText + QStringLiteral(" 的值班打卡？");
    } else {
        m_dialogText = dateText + QStringLiteral("，") + m_dialogName
                       + (member && member->leaderOnly ? QStringLiteral("（带班领导，仅记录到岗）")
                                                       : QStringLiteral("确认本人到岗值班？"));
    }
    const QDate first = firstDayOfMonth(day);
    const int count = memberCheckinCount(data.checkins, memberId, first, first.addMonths(1).addDays(-1));
    m_dialogCountLine = QStringLiteral("本月已确认值班 %1 次（与日历打卡标记同口径）").arg(count);
    emit dialogChanged();
}

QString DutyCardsState::dialogTitle() const
{
    return m_dialogDone ? QStringLiteral("撤销值班打卡") : QStringLiteral("确认值班打卡");
}

bool DutyCardsState::confirmCheckin()
{
    if (!m_store || m_dialogMember.isEmpty())
        return true;
    const std::optional<QString> failure = m_dialogDone ? m_store->undoCheckin(m_dialogDay, m_dialogMember)
                                                        : m_store->checkin(m_dialogDay, m_dialogMember);
    if (failure) {
        emit toastRequested(*failure, QStringLiteral("error_outline"));
        return false;
    }
    if (m_dialogDone)
        emit toastRequested(QStringLiteral("已撤销打卡"), QStringLiteral("undo"));
    else
        emit toastRequested(QStringLiteral("已记录：") + m_dialogName + QStringLiteral(" 值班打卡"),
                            QStringLiteral("check_circle"));
    return true;
}
