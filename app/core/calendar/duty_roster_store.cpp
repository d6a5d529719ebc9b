/*
 * Turns each edit of the duty roster into one write of the whole roster to the preference store.
 * An operation copies the current roster, alters the copy and passes it to commit, which compares,
 * encodes and writes it, then makes it current and emits changed(). After construction m_value is
 * assigned in commit alone, so a failed write leaves no half-made edit behind. A caller that gets
 * nothing back cannot tell refused input or an unchanged roster from a saved change.
 */
#include "core/calendar/duty_roster_store.h"

#include "core/calendar/duty_rotation.h"
#include "core/platform/clock.h"
#include "core/platform/preference_store.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <utility>

const QString DutyRosterStore::prefKey = QStringLiteral("duty_roster_v1");

namespace {

// Counts the ids made in this process, so that two made in the same microsecond differ.
std::atomic<qint64> idCounter{0};

// Keeps the order of the items that stay. When drop matches none of them, the result equals the
// input, so a removal with an unknown id reaches commit as no change.
template<class T, class Pred>
QList<T> without(const QList<T> &items, Pred drop)
{
    QList<T> kept;
    kept.reserve(items.size());
    for (const T &item : items) {
        if (!drop(item))
            kept.append(item);
    }
    return kept;
}

}  // namespace

// The preference is read once, here; a later write to the same key from elsewhere does not reach
// m_value. The store keeps references to prefs and clock, so both must outlive it.
DutyRosterStore::DutyRosterStore(PreferenceStore &prefs, const Clock &clock, std::function<QDate()> today,
                                 QObject *parent)
    : QObject(parent), m_prefs(prefs), m_clock(clock), m_today(std::move(today)),
      m_value(DutyRosterData::decode(prefs.getString(prefKey).value_or(QString())))
{
}

QString DutyRosterStore::newId(const QString &prefix) const
{
    // The counter starts at 0 in each process, and the time part keeps ids of different runs
    // apart: the second id of a run might be "m-1700000000000000-1". The arg calls are chained, so
    // a prefix must not itself contain a place marker such as %2.
    return QStringLiteral("%1-%2-%3").arg(prefix).arg(m_clock.nowMicros()).arg(idCounter++);
}

std::optional<QString> DutyRosterStore::commit(DutyRosterData next)
{
    if (next == m_value)
        return std::nullopt;
    // Read before the write, because after a refused one the preference store would answer with
    // the new text.
    const std::optional<QString> before = m_prefs.getString(prefKey);
    if (!m_prefs.setString(prefKey, next.encode())) {
        // Taken before the old text is put back, since that is another write and may change the
        // last error.
        const QString reason = m_prefs.lastError();
        // The preference store keeps a value it could not write; put the stored one back so
        // that a later write of another key does not carry the refused change to disk. Without
        // one the key is left alone: removing it would, after an unreadable file comes back,
        // delete a roster the file still holds.
        if (before)
            m_prefs.setString(prefKey, *before);
        return reason.isEmpty() ? QStringLiteral("值班排班未能保存，请重试")
                                : QStringLiteral("值班排班未能保存，请重试（%1）").arg(reason);
    }
    // The new roster is in place before the signal goes out, so a directly connected slot that
    // calls value() sees it.
    m_value = std::move(next);
    emit changed();
    return std::nullopt;
}

// The roster is taken as it comes, with no rule check here; a caller with data from outside checks
// it first.
std::optional<QString> DutyRosterStore::replace(DutyRosterData roster)
{
    return commit(std::move(roster));
}

std::optional<QString> DutyRosterStore::addMember(const QString &name, bool leaderOnly)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    DutyRosterData next = m_value;
    // Must be taken before the append, after which the list is never empty. A roster emptied by
    // removals counts as new again, so its next member moves the anchor to today.
    const bool first = next.config.members.isEmpty();
    next.config.members.append({newId(QStringLiteral("m")), trimmed, leaderOnly});
    // The first member of a new roster is on duty today.
    if (first)
        next.config.anchor = m_today();
    return commit(std::move(next));
}

// The anchor stays, so a shorter rotation changes who is due on other days as well. With a
// rotation of A, B, C, the fourth day after the anchor is B's (4 % 3 = 1); once C is gone it is
// A's (4 % 2 = 0).
std::optional<QString> DutyRosterStore::removeMember(const QString &memberId)
{
    DutyRosterData next = m_value;
    next.config.members = without(next.config.members, [&](const DutyMember &m) { return m.id == memberId; });
    if (next.config.selfId == memberId)
        next.config.selfId.clear();
    next.absences = without(next.absences, [&](const DutyAbsence &a) { return a.memberId == memberId; });
    // Being on either side is enough to drop the record; one left behind could put the removed id
    // on duty.
    next.swaps = without(next.swaps, [&](const DutySwapRecord &s) { return s.aId == memberId || s.bId == memberId; });
    next.checkins = without(next.checkins, [&](const DutyCheckin &c) { return c.memberId == memberId; });
    return commit(std::move(next));
}

std::optional<QString> DutyRosterStore::updateMember(const QString &memberId, const std::optional<QString> &name,
                                                     std::optional<bool> leaderOnly)
{
    DutyRosterData next = m_value;
    // An id that matches no member leaves the copy equal to the current roster, and commit then
    // writes nothing.
    for (DutyMember &member : next.config.members) {
        if (member.id != memberId)
            continue;
        if (name && !name->trimmed().isEmpty())
            member.name = *name;
        if (leaderOnly)
            member.leaderOnly = *leaderOnly;
    }
    return commit(std::move(next));
}

std::optional<QString> DutyRosterStore::reorderMemberItem(int oldIndex, int newIndex)
{
    QList<DutyMember> members = m_value.config.members;
    if (oldIndex < 0 || oldIndex >= members.size())
        return std::nullopt;
    const DutyMember moved = members.takeAt(oldIndex);
    // takeAt has made the list one shorter, so size() is now the last valid insert position. With
    // four members, moving index 0 to 9 clamps to 3 and puts the member at the end.
    members.insert(std::clamp<qsizetype>(newIndex, 0, members.size()), moved);
    return setMembers(members);
}

// Replaces the list alone. Absences, swap records and check-ins of members missing from it stay,
// whereas removeMember clears them too.
std::optional<QString> DutyRosterStore::setMembers(const QList<DutyMember> &members)
{
    DutyRosterData next = m_value;
    next.config.members = members;
    return commit(std::move(next));
}

std::optional<QString> DutyRosterStore::setSelf(const QString &memberId)
{
    DutyRosterData next = m_value;
    next.config.selfId = memberId;
    return commit(std::move(next));
}

// Moving the anchor one day later gives each day the member the plain rotation had for the day
// before it.
std::optional<QString> DutyRosterStore::setAnchor(const QDate &day)
{
    DutyRosterData next = m_value;
    next.config.anchor = day;
    return commit(std::move(next));
}

std::optional<QString> DutyRosterStore::addAbsence(const QString &memberId, const QDate &from, const QDate &to,
                                                   const QString &reason)
{
    // Validity is checked before std::min and std::max below, which order the two days but would
    // not reject an invalid one.
    if (!m_value.config.memberById(memberId) || !from.isValid() || !to.isValid())
        return std::nullopt;
    DutyRosterData next = m_value;
    next.absences.append(
        {newId(QStringLiteral("a")), memberId, std::min(from, to), std::max(from, to), reason.trimmed()});
    return commit(std::move(next));
}

std::optional<QString> DutyRosterStore::removeAbsence(const QString &absenceId)
{
    DutyRosterData next = m_value;
    next.absences = without(next.absences, [&](const DutyAbsence &a) { return a.id == absenceId; });
    return commit(std::move(next));
}

std::optional<QString> DutyRosterStore::addSwap(const QDate &day, const QString &aId, const QString &bId,
                                                DutySwapKind kind)
{
    if (aId == bId || !day.isValid())
        return std::nullopt;
    // A new record gets a number above every existing one, on whatever day, so it applies last on
    // its own day. The list size would not do: with numbers 1 and 3 left after a removal, size
    // plus one would give 3 again.
    qint64 highest = 0;
    for (const DutySwapRecord &record : m_value.swaps)
        highest = std::max(highest, record.seq);
    DutyRosterData next = m_value;
    next.swaps.append({newId(QStringLiteral("s")), day, kind, aId, bId, highest + 1});
    return commit(std::move(next));
}

// The other records keep their numbers, yet their effect can change. If A is due, B covers A and
// then C covers B, removing the first record leaves A on duty, because the second one no longer
// finds B there.
std::optional<QString> DutyRosterStore::removeSwap(const QString &swapId)
{
    DutyRosterData next = m_value;
    next.swaps = without(next.swaps, [&](const DutySwapRecord &s) { return s.id == swapId; });
    return commit(std::move(next));
}

std::optional<QString> DutyRosterStore::checkin(const QDate &day, const QString &memberId)
{
    // The limit is per member and day, so several members can check in on the same day.
    if (!day.isValid() || isCheckinDone(m_value.checkins, day, memberId))
        return std::nullopt;
    DutyRosterData next = m_value;
    next.checkins.append({day, memberId, m_clock.nowMillis()});
    return commit(std::move(next));
}

std::optional<QString> DutyRosterStore::undoCheckin(const QDate &day, const QString &memberId)
{
    DutyRosterData next = m_value;
    // A check-in has no id of its own; the day and the member together identify it.
    next.checkins =
        without(next.checkins, [&](const DutyCheckin &c) { return c.date == day && c.memberId == memberId; });
    return commit(std::move(next));
}
