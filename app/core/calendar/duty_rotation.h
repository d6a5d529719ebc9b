#pragma once

#include "core/calendar/duty_roster.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Who is on duty on a day and why, from a roster: the plain rotation from the anchor day,
// the fill-in for an absent member, then the day's swap and cover records in order. Every
// function is pure and looks only at calendar days.

// How a day's member was decided; the label is shown as the reason of a change.
enum class DutyDayOrigin { plan, absenceFill, swap, cover };

// "应值", "顶班", "换班" or "顶替".
QString labelOf(DutyDayOrigin origin);

// The resolved duty of one day.
struct DutyDayResult
{
    QDate day;
    std::optional<QString> memberId;             // nothing when nobody can be on duty
    DutyDayOrigin origin = DutyDayOrigin::plan;  // the last kind of change applied
    QString note;                                // the notes of all changes joined with "；", empty without changes

    bool isSelf(const QString &selfId) const { return !selfId.isEmpty() && memberId == selfId; }

    bool operator==(const DutyDayResult &) const = default;
};

// The member due after the absence fill-in, and whether they are filling in.
struct PlannedDuty
{
    std::optional<QString> memberId;
    bool filledIn = false;

    bool operator==(const PlannedDuty &) const = default;
};

// The user's next own duty: the day, how many days after the starting day it is (0 for
// that day itself), and the day's result.
struct NextSelfDuty
{
    QDate day;
    int daysAhead = 0;
    DutyDayResult result;
};

// One day of the month ledger: who was due, who was on duty, and the day's check-ins.
struct DutyLedgerRow
{
    DutyRosterConfig config;
    QDate day;
    std::optional<QString> plannedId;  // after the fill-in, before swaps and covers
    DutyDayResult result;
    QList<DutyCheckin> checkins;  // in roster order

    // The member on duty when they checked in that day; nothing otherwise.
    std::optional<QString> actualId() const;
    // The members of the day's check-ins who are leaders, in check-in order.
    QStringList leaderCheckins() const;
};

// The rotation member due by the plain rotation (the anchor day gives the first one, the
// day before it the last one); nothing with an empty rotation.
std::optional<QString> theoreticalMember(const DutyRosterConfig &config, const QDate &day);
// The ids of the members absent on the day, listed or not.
QSet<QString> absentMemberIds(const DutyRosterData &data, const QDate &day);
// The member due after skipping absent members cyclically; nothing when all are absent.
PlannedDuty plannedMember(const DutyRosterData &data, const QDate &day);
DutyDayResult resolveDutyDay(const DutyRosterData &data, const QDate &day);
// The results of the 14 days from `from` on, `from` first.
QList<DutyDayResult> previewDays(const DutyRosterData &data, const QDate &from);
// The first day from `from` on (within the rotation length plus 366 days) on which the
// user is on duty; nothing without a user or a rotation.
std::optional<NextSelfDuty> nextSelfDuty(const DutyRosterData &data, const QDate &from);
// One row for every day of the Gregorian month of the given day.
QList<DutyLedgerRow> monthLedger(const DutyRosterData &data, const QDate &month);
// The member's check-ins from `from` through `to`; 0 for an empty member id.
int memberCheckinCount(const QList<DutyCheckin> &checkins, const QString &memberId, const QDate &from, const QDate &to);
bool isCheckinDone(const QList<DutyCheckin> &checkins, const QDate &day, const QString &memberId);
