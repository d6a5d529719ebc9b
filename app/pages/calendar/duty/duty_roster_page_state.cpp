#include "pages/calendar/duty/duty_roster_page_state.h"

#include "core/calendar/day_key.h"
#include "core/calendar/duty_roster_rules.h"
#include "core/calendar/duty_roster_store.h"
#include "core/calendar/duty_rotation.h"
#include "core/utils/date_utils.h"
#include "design_system/app_toast.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QVariantMap>

#include <algorithm>

namespace {

const QString kInfoIcon = QStringLiteral("info_outline");

// The days the pickers offer.
const QDate kFirstDay(2020, 1, 1);
const QDate kLastDay(2035, 1, 1);

QDate pickedDay(const QDateTime &picked, const QDate &first)
{
    const QDate day = picked.toLocalTime().date();
    return day.isValid() ? std::clamp(day, first, kLastDay) : QDate();
}

}  // namespace

QDateTime DutyRosterPageState::firstPickable()
{
    return QDateTime(kFirstDay, QTime(0, 0));
}

QDateTime DutyRosterPageState::lastPickable()
{
    return QDateTime(kLastDay, QTime(0, 0));
}

DutyRosterPageState::DutyRosterPageState(QObject *parent)
    : QObject(parent), m_members({"key", "memberId", "name", "leaderOnly", "isSelf", "linkText"}),
      m_absences({"key", "absenceId", "name", "range"}),
      m_swaps({"key", "swapId", "dayKey", "text", "kindLabel", "isSwap"}),
      m_preview({"key", "dateText", "isToday", "name", "mine", "origin"})
{
    m_today = QDate::currentDate();
    rebuild();
}

void DutyRosterPageState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void DutyRosterPageState::attach(ProviderContainer &providers)
{
    attach(providers.calendar().dutyRosterProvider(), providers.foundation().nowProvider().date());
    connect(&providers.foundation().nowNotifier(), &ProviderNotifier::changed, this, [this, &providers] {
        m_today = providers.foundation().nowProvider().date();
        rebuild();
    });
}

void DutyRosterPageState::attach(DutyRosterStore &store, const QDate &today)
{
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = &store;
    m_today = today;
    connect(&store, &DutyRosterStore::changed, this, &DutyRosterPageState::rebuild);
    rebuild();
}

const DutyRosterData &DutyRosterPageState::roster() const
{
    static const DutyRosterData empty = DutyRosterData::empty();
    return m_store ? m_store->value() : empty;
}

QString DutyRosterPageState::anchorKey() const
{
    return dayKey(roster().config.anchor);
}

QString DutyRosterPageState::nameOrDash(const QString &id) const
{
    const std::optional<DutyMember> member = roster().config.memberById(id);
    return member ? member->name : QStringLiteral("—");
}

QString DutyRosterPageState::memberName(const QString &id) const
{
    const std::optional<DutyMember> member = roster().config.memberById(id);
    return member ? member->name : QString();
}

QVariantList DutyRosterPageState::memberChoices() const
{
    QVariantList choices;
    for (const DutyMember &member : roster().config.members) {
        choices.append(QVariantMap{
            {QStringLiteral("id"), member.id},
            {QStringLiteral("label"), member.leaderOnly ? member.name + QStringLiteral("·带班") : member.name},
            {QStringLiteral("leaderOnly"), member.leaderOnly}});
    }
    return choices;
}

void DutyRosterPageState::rebuild()
{
    const DutyRosterData &data = roster();
    const QString &selfId = data.config.selfId;

    QList<QVariantMap> members;
    for (const DutyMember &member : data.config.members) {
        members.append(
            {{QStringLiteral("key"), member.id},
             {QStringLiteral("memberId"), member.id},
             {QStringLiteral("name"), member.name},
             {QStringLiteral("leaderOnly"), member.leaderOnly},
             {QStringLiteral("isSelf"), !selfId.isEmpty() && member.id == selfId},
             {QStringLiteral("linkText"), selfId.isEmpty() ? QStringLiteral("是我") : QStringLiteral("设为我")}});
    }
    m_members.setRows(members);

    QList<DutyAbsence> absences = data.absences;
    std::stable_sort(absences.begin(), absences.end(),
                     [](const DutyAbsence &a, const DutyAbsence &b) { return a.start < b.start; });
    QList<QVariantMap> absenceRows;
    for (const DutyAbsence &absence : absences) {
        QString range = dayKey(absence.start) + QStringLiteral(" ~ ") + dayKey(absence.end);
        if (!absence.reason.isEmpty())
            range += QStringLiteral(" · ") + absence.reason;
        absenceRows.append({{QStringLiteral("key"), absence.id},
                            {QStringLiteral("absenceId"), absence.id},
                            {QStringLiteral("name"), nameOrDash(absence.memberId)},
                            {QStringLiteral("range"), range}});
    }
    m_absences.setRows(absenceRows);

    QList<DutySwapRecord> swaps = data.swaps;
    std::stable_sort(swaps.begin(), swaps.end(), [](const DutySwapRecord &a, const DutySwapRecord &b) {
        return a.date != b.date ? a.date < b.date : a.seq < b.seq;
    });
    QList<QVariantMap> swapRows;
    for (const DutySwapRecord &swap : swaps) {
        const bool isSwap = swap.kind == DutySwapKind::swap;
        const QString text = isSwap ? nameOrDash(swap.aId) + QStringLiteral(" ⇄ ") + nameOrDash(swap.bId)
                                    : nameOrDash(swap.bId) + QStringLiteral(" 顶 ") + nameOrDash(swap.aId);
        swapRows.append({{QStringLiteral("key"), swap.id},
                         {QStringLiteral("swapId"), swap.id},
                         {QStringLiteral("dayKey"), dayKey(swap.date)},
                         {QStringLiteral("text"), text},
                         {QStringLiteral("kindLabel"), labelOf(swap.kind)},
                         {QStringLiteral("isSwap"), isSwap}});
    }
    m_swaps.setRows(swapRows);

    QList<QVariantMap> previewRows;
    const QList<DutyDayResult> days = previewDays(data, m_today);
    for (int i = 0; i < days.size(); ++i) {
        const DutyDayResult &day = days[i];
        QString name;
        if (!day.memberId)
            name = QStringLiteral("—（无人可排）");
        else
            name = nameOrDash(*day.memberId);
        previewRows.append(
            {{QStringLiteral("key"), QString::number(i)},
             {QStringLiteral("dateText"),
              i == 0 ? QStringLiteral("今天 ") + fmtMd(day.day) : fmtDate(QDateTime(day.day, QTime(0, 0)))},
             {QStringLiteral("isToday"), i == 0},
             {QStringLiteral("name"), name},
             {QStringLiteral("mine"), day.isSelf(selfId)},
             {QStringLiteral("origin"), day.origin == DutyDayOrigin::plan ? QString() : labelOf(day.origin)}});
    }
    m_preview.setRows(previewRows);
    emit rosterChanged();
}

bool DutyRosterPageState::stored(const std::optional<QString> &failure)
{
    if (!failure)
        return true;
    emit toastRequested(*failure, kToastErrorIcon);
    return false;
}

void DutyRosterPageState::refuse(const QString &message)
{
    emit toastRequested(message, kInfoIcon);
}

bool DutyRosterPageState::refusedName(const QString &name)
{
    const std::optional<QString> problem = dutyNameProblem(name);
    if (problem)
        refuse(*problem);
    return problem.has_value();
}

bool DutyRosterPageState::addMember(const QString &name, bool leaderOnly)
{
    // A blank name closes the sheet without adding anybody.
    if (!m_store || name.trimmed().isEmpty())
        return true;
    if (const std::optional<QString> full = dutyMemberRoomProblem(roster().config)) {
        refuse(*full);
        return false;
    }
    return !refusedName(name) && stored(m_store->addMember(name, leaderOnly));
}

bool DutyRosterPageState::renameMember(const QString &id, const QString &name)
{
    if (!m_store || name.trimmed().isEmpty())
        return true;
    return !refusedName(name) && stored(m_store->updateMember(id, name, std::nullopt));
}

bool DutyRosterPageState::setLeaderOnly(const QString &id, bool on)
{
    return !m_store || stored(m_store->updateMember(id, std::nullopt, on));
}

bool DutyRosterPageState::bindSelf(const QString &id)
{
    if (!m_store)
        return true;
    const QString name = memberName(id);
    if (!stored(m_store->setSelf(id)))
        return false;
    emit toastRequested(QStringLiteral("已绑定「我」= ") + name, QStringLiteral("person_pin"));
    return true;
}

bool DutyRosterPageState::unbindSelf()
{
    return !m_store || stored(m_store->setSelf(QString()));
}

bool DutyRosterPageState::removeMember(const QString &id)
{
    return !m_store || stored(m_store->removeMember(id));
}

bool DutyRosterPageState::moveMember(int oldIndex, int newIndex)
{
    return !m_store || stored(m_store->reorderMemberItem(oldIndex, newIndex));
}

QString DutyRosterPageState::removeQuestion(const QString &id) const
{
    return QStringLiteral("「") + memberName(id) + QStringLiteral("」移出后，其特殊期/换班/打卡记录一并清除。");
}

bool DutyRosterPageState::setAnchor(const QDateTime &picked)
{
    const QDate day = pickedDay(picked, kFirstDay);
    return !m_store || !day.isValid() || stored(m_store->setAnchor(day));
}

bool DutyRosterPageState::removeAbsence(const QString &id)
{
    return !m_store || stored(m_store->removeAbsence(id));
}

bool DutyRosterPageState::removeSwap(const QString &id)
{
    return !m_store || stored(m_store->removeSwap(id));
}

// ---- The add-absence sheet ----

bool DutyRosterPageState::openAbsenceForm()
{
    if (!hasMembers()) {
        refuse(QStringLiteral("先在名单中加入人员"));
        return false;
    }
    m_absenceMember.clear();
    m_absenceStart = m_today;
    m_absenceEnd = m_today;
    emit absenceFormChanged();
    return true;
}

void DutyRosterPageState::setAbsenceMemberId(const QString &id)
{
    if (id == m_absenceMember)
        return;
    m_absenceMember = id;
    emit absenceFormChanged();
}

QString DutyRosterPageState::absenceStartKey() const
{
    return dayKey(m_absenceStart);
}

QString DutyRosterPageState::absenceEndKey() const
{
    return dayKey(m_absenceEnd);
}

void DutyRosterPageState::pickAbsenceStart(const QDateTime &picked)
{
    const QDate day = pickedDay(picked, kFirstDay);
    if (!day.isValid())
        return;
    m_absenceStart = day;
    if (m_absenceEnd < day)
        m_absenceEnd = day;
    emit absenceFormChanged();
}

void DutyRosterPageState::pickAbsenceEnd(const QDateTime &picked)
{
    // The end picker offers the chosen start day onwards.
    const QDate day = pickedDay(picked, m_absenceStart.isValid() ? m_absenceStart : kFirstDay);
    if (!day.isValid())
        return;
    m_absenceEnd = day;
    emit absenceFormChanged();
}

bool DutyRosterPageState::saveAbsence(const QString &reason)
{
    if (m_absenceMember.isEmpty()) {
        refuse(QStringLiteral("先选择离岗人员"));
        return false;
    }
    return !m_store || stored(m_store->addAbsence(m_absenceMember, m_absenceStart, m_absenceEnd, reason));
}

// ---- The add-swap sheet ----

bool DutyRosterPageState::openSwapForm()
{
    if (roster().config.members.size() < 2) {
        refuse(QStringLiteral("换班需要名单中至少 2 人"));
        return false;
    }
    m_swapDay = m_today;
    m_swapKind = DutySwapKind::swap;
    m_swapFirst.clear();
    m_swapSecond.clear();
    emit swapFormChanged();
    return true;
}

QString DutyRosterPageState::swapDayKey() const
{
    return dayKey(m_swapDay);
}

void DutyRosterPageState::setSwapKind(int kind)
{
    const DutySwapKind next = kind == 1 ? DutySwapKind::cover : DutySwapKind::swap;
    if (next == m_swapKind)
        return;
    m_swapKind = next;
    emit swapFormChanged();
}

void DutyRosterPageState::setSwapFirstId(const QString &id)
{
    if (id == m_swapFirst)
        return;
    m_swapFirst = id;
    emit swapFormChanged();
}

void DutyRosterPageState::setSwapSecondId(const QString &id)
{
    if (id == m_swapSecond)
        return;
    m_swapSecond = id;
    emit swapFormChanged();
}

QString DutyRosterPageState::swapFirstCaption() const
{
    return m_swapKind == DutySwapKind::swap ? QStringLiteral("换班一方") : QStringLiteral("被顶替人");
}

QString DutyRosterPageState::swapSecondCaption() const
{
    return m_swapKind == DutySwapKind::swap ? QStringLiteral("换班另一方") : QStringLiteral("顶替人");
}

void DutyRosterPageState::pickSwapDay(const QDateTime &picked)
{
    const QDate day = pickedDay(picked, kFirstDay);
    if (!day.isValid())
        return;
    m_swapDay = day;
    emit swapFormChanged();
}

bool DutyRosterPageState::saveSwap()
{
    if (m_swapFirst.isEmpty() || m_swapSecond.isEmpty() || m_swapFirst == m_swapSecond) {
        refuse(QStringLiteral("请选择两个不同的人"));
        return false;
    }
    return !m_store || stored(m_store->addSwap(m_swapDay, m_swapFirst, m_swapSecond, m_swapKind));
}
