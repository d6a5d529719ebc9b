#pragma once

#include "core/calendar/duty_roster.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class Clock;
class PreferenceStore;

// The one writer of the duty roster: the members and their order, the anchor day, the user's
// member, absences, swaps and covers, and check-ins. The roster lives on this device only, in
// the preference "duty_roster_v1", which holds exactly the text of DutyRosterData::encode.
//
// Every operation runs on the UI thread and has finished its write when it returns. An
// operation whose result equals the current roster writes nothing and says nothing. A change
// is written first and becomes the current roster only once the preference file took it: when
// the write fails, the roster stays as it was (in memory and in the preference store) and the
// operation returns a ready-to-show message, so the screen can keep its form open for a retry.
// Refused input (a blank name, an unknown absentee, the same member on both sides of a swap, a
// second check-in of a day) changes nothing and is not a failure.
class DutyRosterStore : public QObject
{
    Q_OBJECT

public:
    static const QString prefKey;

    // `today` gives the day a new roster starts on (its first member is on duty that day);
    // the clock stamps check-ins and record ids.
    DutyRosterStore(PreferenceStore &prefs, const Clock &clock, std::function<QDate()> today,
                    QObject *parent = nullptr);

    // The current roster; valid until the next change.
    const DutyRosterData &value() const { return m_value; }

    // Each returns the failure message of a write that did not happen, or nothing.
    std::optional<QString> addMember(const QString &name, bool leaderOnly);
    // Removes the member with its absences, swap records and check-ins, and unbinds it as the
    // user, in one write.
    std::optional<QString> removeMember(const QString &memberId);
    // A name whose trimmed form is blank keeps the old name; a given name is kept as typed.
    std::optional<QString> updateMember(const QString &memberId, const std::optional<QString> &name,
                                        std::optional<bool> leaderOnly);
    // newIndex is the member's place after the move, clamped to the list.
    std::optional<QString> reorderMemberItem(int oldIndex, int newIndex);
    std::optional<QString> setMembers(const QList<DutyMember> &members);
    // The empty text unbinds; the id is not looked up.
    std::optional<QString> setSelf(const QString &memberId);
    std::optional<QString> setAnchor(const QDate &day);
    // The days are put in order when the end comes before the start.
    std::optional<QString> addAbsence(const QString &memberId, const QDate &from, const QDate &to,
                                      const QString &reason);
    std::optional<QString> removeAbsence(const QString &absenceId);
    std::optional<QString> addSwap(const QDate &day, const QString &aId, const QString &bId, DutySwapKind kind);
    std::optional<QString> removeSwap(const QString &swapId);
    std::optional<QString> checkin(const QDate &day, const QString &memberId);
    std::optional<QString> undoCheckin(const QDate &day, const QString &memberId);
    // Puts a whole roster in place of the current one (a roster restored from a backup).
    std::optional<QString> replace(DutyRosterData roster);

    // "m-<epoch microseconds>-<counter>": unique within the process even within one
    // microsecond. prefix: "m", "a" or "s".
    QString newId(const QString &prefix) const;

signals:
    // Emitted after a change was written and became the current roster.
    void changed();

private:
    std::optional<QString> commit(DutyRosterData next);

    PreferenceStore &m_prefs;
    const Clock &m_clock;
    std::function<QDate()> m_today;
    DutyRosterData m_value;
};
