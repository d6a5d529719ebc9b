#pragma once

#include "core/calendar/duty_roster.h"

#include <QString>

#include <optional>

// What a duty roster may hold: the checks the roster page makes on what is typed into it, and
// the same rules over a whole roster that comes from elsewhere (a backup), so that a roster
// restored is one the page could have made. Every refusal is a ready-to-show text.

// The longest member name, in characters.
inline constexpr int kDutyNameMaxLength = 20;
// The most members a roster holds.
inline constexpr int kMostDutyMembers = 100;

// Why a member name is refused, or nothing. The name is judged trimmed: blank, longer than
// kDutyNameMaxLength, or holding a control, separator or direction character.
std::optional<QString> dutyNameProblem(const QString &name);

// "名单最多 100 人" when the roster has no room for one more member, else nothing.
std::optional<QString> dutyMemberRoomProblem(const DutyRosterConfig &config);

// Why the whole roster is not one the page could have made, or nothing: it has members, no
// more than kMostDutyMembers, each with a usable id (short, without blanks or hidden
// characters) and a name dutyNameProblem accepts; no two members, absences or swap records
// share an id; the user's member, when set, is a member; every absence, swap record and
// check-in names members of the roster; an absence does not end before it starts; a swap
// names two different members; a member checks in at most once a day.
std::optional<QString> dutyRosterProblem(const DutyRosterData &roster);
