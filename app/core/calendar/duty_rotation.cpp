/*
 * Resolves duty in layers: the plain rotation counts days from the anchor, plannedMember steps
 * past absent members, and resolveDutyDay runs the day's swap and cover records over that outcome.
 * The preview, the search for the user's next duty and the month ledger call resolveDutyDay day by
 * day, so they agree on who is on duty. Nothing is cached, so each call goes through the roster's
 * lists again.
 */
#include "core/calendar/duty_rotation.h"

#include "core/calendar/calendar_grid.h"

#include <QStringList>

#include <algorithm>

namespace {

// The spaces belong to the texts, because the notes join names to them directly, as in "B 顶 A".
const QString fillsInFor = QStringLiteral(" 顶 ");
const QString tradesWith = QStringLiteral(" ⇄ ");

// The member's name, or the id itself when nobody on the list has it.
QString displayName(const DutyRosterConfig &config, const QString &id)
{
    const std::optional<DutyMember> member = config.memberById(id);
    return member ? member->name : id;
}

// The day's swap and cover records in the order they apply (records of equal seq keep
// their roster order).
QList<DutySwapRecord> swapsOn(const DutyRosterData &data, const QDate &day)
{
    QList<DutySwapRecord> records;
    for (const DutySwapRecord &record : data.swaps) {
        if (record.date == day)
            records.append(record);
    }
    std::stable_sort(records.begin(), records.end(),
                     [](const DutySwapRecord &a, const DutySwapRecord &b) { return a.seq < b.seq; });
    return records;
}

// Keeps the roster's order, on which the order of leaderCheckins depends.
QList<DutyCheckin> checkinsOn(const QList<DutyCheckin> &checkins, const QDate &day)
{
    QList<DutyCheckin> result;
    for (const DutyCheckin &checkin : checkins) {
        if (checkin.date == day)
            result.append(checkin);
    }
    return result;
}

// The rotation position due on the day by the plain rotation: the day's distance from the
// anchor modulo the rotation length, never negative.
qsizetype rotationPosition(const DutyRosterConfig &config, qsizetype rotationSize, const QDate &day)
{
    // In C++ the remainder takes the sign of the offset, hence the second step. With three in the
    // rotation, the day before the anchor gives -1 % 3 = -1, then (-1 + 3) % 3 = 2, the last
    // position. daysTo yields 0 when either date is invalid, which gives position 0. rotationSize
    // must not be 0, so callers return early on an empty rotation.
    const qint64 offset = config.anchor.daysTo(day);
    return qsizetype(((offset % rotationSize) + rotationSize) % rotationSize);
}

}  // namespace

QString labelOf(DutyDayOrigin origin)
{
    // Every origin has its case and there is no default, so a compiler can warn when a new one is
    // added without a label.
    switch (origin) {
    case DutyDayOrigin::plan:
        return QStringLiteral("应值");
    case DutyDayOrigin::absenceFill:
        return QStringLiteral("顶班");
    case DutyDayOrigin::swap:
        return QStringLiteral("换班");
    case DutyDayOrigin::cover:
        return QStringLiteral("顶替");
    }
    return {};
}

// Compares with the member left after swaps and covers, not with plannedId; a check-in by somebody
// else on that day does not count here.
std::optional<QString> DutyLedgerRow::actualId() const
{
    if (!result.memberId)
        return std::nullopt;
    for (const DutyCheckin &checkin : checkins) {
        if (checkin.memberId == *result.memberId)
            return result.memberId;
    }
    return std::nullopt;
}

QStringList DutyLedgerRow::leaderCheckins() const
{
    QStringList leaders;
    for (const DutyCheckin &checkin : checkins) {
        // Looked up in the row's own copy of the configuration. A check-in whose id is not among
        // its members is passed over.
        const std::optional<DutyMember> member = config.memberById(checkin.memberId);
        if (member && member->leaderOnly)
            leaders.append(checkin.memberId);
    }
    return leaders;
}

std::optional<QString> theoreticalMember(const DutyRosterConfig &config, const QDate &day)
{
    const QList<DutyMember> rotation = config.rotation();
    if (rotation.isEmpty())
        return std::nullopt;
    return rotation[rotationPosition(config, rotation.size(), day)].id;
}

QSet<QString> absentMemberIds(const DutyRosterData &data, const QDate &day)
{
    QSet<QString> absent;
    for (const DutyAbsence &absence : data.absences) {
        // Both end days count as absent. Overlapping absences of one member collapse into a single
        // id in the set.
        if (absence.start <= day && day <= absence.end)
            absent.insert(absence.memberId);
    }
    return absent;
}

PlannedDuty plannedMember(const DutyRosterData &data, const QDate &day)
{
    const QList<DutyMember> rotation = data.config.rotation();
    if (rotation.isEmpty())
        return {};
    const qsizetype position = rotationPosition(data.config, rotation.size(), day);
    const QSet<QString> absent = absentMemberIds(data, day);
    if (!absent.contains(rotation[position].id))
        return {rotation[position].id, false};
    // Starts at 1 because the due member is already known to be absent, and stops before the walk
    // would come back to them. With A, B, C in rotation, C due, and C and A absent, step 1 gives
    // (2 + 1) % 3 = 0, A, and step 2 gives (2 + 2) % 3 = 1, B. Later days still count from the
    // anchor, so a fill-in does not shift the rotation.
    for (qsizetype step = 1; step < rotation.size(); ++step) {
        const QString &candidate = rotation[(position + step) % rotation.size()].id;
        if (!absent.contains(candidate))
            return {candidate, true};
    }
    return {};
}

DutyDayResult resolveDutyDay(const DutyRosterData &data, const QDate &day)
{
    const PlannedDuty planned = plannedMember(data, day);
    // With nobody planned the records are not looked at, so a cover cannot put someone on such a
    // day.
    if (!planned.memberId)
        return DutyDayResult{day, std::nullopt, DutyDayOrigin::plan, QString()};

    const DutyRosterConfig &config = data.config;
    auto name = [&config](const QString &id) { return displayName(config, id); };
    QStringList notes;
    DutyDayOrigin origin = planned.filledIn ? DutyDayOrigin::absenceFill : DutyDayOrigin::plan;
    QString current = *planned.memberId;
    // theoreticalMember has a value here, because a planned member exists only when the rotation
    // is not empty.
    if (planned.filledIn)
        notes.append(name(current) + fillsInFor + name(*theoreticalMember(config, day)));

    // In every note the member who ends up on duty comes first.
    for (const DutySwapRecord &record : swapsOn(data, day)) {
        // Each record is tested against whoever is on duty at that point, and one that does not
        // fit is skipped without a note. With A planned, a swap of A and B followed by a cover of
        // B by C ends with C, origin cover and the note "B ⇄ A；C 顶 B". A swap works from either
        // side, a cover only from aId to bId.
        if (record.kind == DutySwapKind::swap && current == record.aId) {
            current = record.bId;
            notes.append(name(record.bId) + tradesWith + name(record.aId));
            origin = DutyDayOrigin::swap;
        } else if (record.kind == DutySwapKind::swap && current == record.bId) {
            current = record.aId;
            notes.append(name(record.aId) + tradesWith + name(record.bId));
            origin = DutyDayOrigin::swap;
        } else if (record.kind == DutySwapKind::cover && current == record.aId && current != record.bId) {
            // The last condition ignores a cover that names one member twice. addSwap refuses such
            // a record, but a roster given to replace is not checked there.
            current = record.bId;
            notes.append(name(record.bId) + fillsInFor + name(record.aId));
            origin = DutyDayOrigin::cover;
        }
    }
    return DutyDayResult{day, current, origin, notes.join(QStringLiteral("；"))};
}

QList<DutyDayResult> previewDays(const DutyRosterData &data, const QDate &from)
{
    QList<DutyDayResult> days;
    for (int i = 0; i < 14; ++i)
        days.append(resolveDutyDay(data, from.addDays(i)));
    return days;
}

std::optional<NextSelfDuty> nextSelfDuty(const DutyRosterData &data, const QDate &from)
{
    const QString &selfId = data.config.selfId;
    const qsizetype rotationSize = data.config.rotation().size();
    if (selfId.isEmpty() || rotationSize == 0)
        return std::nullopt;
    // The bound is inclusive: with five in the rotation, i runs from 0 to 371. The limit ends the
    // search for a user who never comes up, such as one outside the rotation with no swap or cover
    // in their favour.
    for (qint64 i = 0; i <= rotationSize + 366; ++i) {
        const DutyDayResult result = resolveDutyDay(data, from.addDays(i));
        // The comparison uses the final result, so a duty given away is passed over and one taken
        // on counts. A day with nobody on duty holds no value and never equals selfId.
        if (result.memberId == selfId)
            return NextSelfDuty{result.day, int(i), result};
    }
    return std::nullopt;
}

QList<DutyLedgerRow> monthLedger(const DutyRosterData &data, const QDate &month)
{
    QList<DutyLedgerRow> rows;
    const QDate last = lastDayOfMonth(month);
    // The validity test keeps an invalid month from producing rows.
    for (QDate day = firstDayOfMonth(month); month.isValid() && day <= last; day = day.addDays(1)) {
        rows.append(DutyLedgerRow{data.config, day, plannedMember(data, day).memberId, resolveDutyDay(data, day),
                                  checkinsOn(data.checkins, day)});
    }
    return rows;
}

int memberCheckinCount(const QList<DutyCheckin> &checkins, const QString &memberId, const QDate &from, const QDate &to)
{
    if (memberId.isEmpty())
        return 0;
    // Counts check-ins whether or not the member was on duty; a range whose end lies before its
    // start gives 0.
    return int(std::count_if(checkins.cbegin(), checkins.cend(), [&](const DutyCheckin &checkin) {
        return checkin.memberId == memberId && from <= checkin.date && checkin.date <= to;
    }));
}

bool isCheckinDone(const QList<DutyCheckin> &checkins, const QDate &day, const QString &memberId)
{
    return std::any_of(checkins.cbegin(), checkins.cend(),
                       [&](const DutyCheckin &checkin) { return checkin.memberId == memberId && checkin.date == day; });
}
