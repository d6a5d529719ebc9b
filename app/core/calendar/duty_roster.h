#pragma once

#include "core/platform/ordered_json.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The duty rota as the duty screens keep it on the device (preference "duty_roster_v1"):
// the members in rota order, the anchor day, absences, one-day swaps and covers, and
// check-ins. All values compare by value; lists compare element by element in order. Every
// date is a calendar day, written as its "YYYY-MM-DD" day key.

// A person of the rota. A leader ("带班") is listed and may check in but is never put on
// duty by the rotation.
struct DutyMember
{
    QString id;
    QString name;
    bool leaderOnly = false;

    // "DutyMember(m1, 张三)" or "DutyMember(m1, 张三, 带班)", for logs.
    QString toString() const;

    OrderedJson toMap() const;
    // Nothing unless the value is an object with a non-blank id and name.
    static std::optional<DutyMember> fromMap(const OrderedJson &value);

    bool operator==(const DutyMember &) const = default;
};

// The members in rota order, the day on which the first rotation member is on duty, and
// the id of the member who is the user (empty when unknown).
struct DutyRosterConfig
{
    QList<DutyMember> members;
    QDate anchor;
    QString selfId;

    // The members who take turns: every member that is not a leader, in list order.
    QList<DutyMember> rotation() const;
    std::optional<DutyMember> memberById(const QString &id) const;
    // The user's member; nothing when selfId is empty or names nobody.
    std::optional<DutyMember> self() const;

    OrderedJson toMap() const;
    // Nothing unless the value is an object with a valid "anchor".
    static std::optional<DutyRosterConfig> fromMap(const OrderedJson &value);

    bool operator==(const DutyRosterConfig &) const = default;
};

// A member away from `start` through `end` (both included); an absence whose start lies
// after its end covers no day.
struct DutyAbsence
{
    QString id;
    QString memberId;
    QDate start;
    QDate end;
    QString reason;

    OrderedJson toMap() const;
    static std::optional<DutyAbsence> fromMap(const OrderedJson &value);

    bool operator==(const DutyAbsence &) const = default;
};

// A swap trades one day's duty between two members; a cover hands it from a to b.
enum class DutySwapKind { swap, cover };

QString nameOf(DutySwapKind kind);
// "换班" or "顶替".
QString labelOf(DutySwapKind kind);
// `cover` for exactly "cover", `swap` for every other text.
DutySwapKind dutySwapKindFromName(const QString &name);

// A change of the duty on one day; the records of a day apply in ascending `seq`.
struct DutySwapRecord
{
    QString id;
    QDate date;
    DutySwapKind kind = DutySwapKind::swap;
    QString aId;
    QString bId;
    qint64 seq = 0;

    OrderedJson toMap() const;
    static std::optional<DutySwapRecord> fromMap(const OrderedJson &value);

    bool operator==(const DutySwapRecord &) const = default;
};

// A member confirmed their duty of a day; `at` is the check-in time in epoch milliseconds.
struct DutyCheckin
{
    QDate date;
    QString memberId;
    qint64 at = 0;

    OrderedJson toMap() const;
    static std::optional<DutyCheckin> fromMap(const OrderedJson &value);

    bool operator==(const DutyCheckin &) const = default;
};

// The whole roster, each list in the order the roster store appended to it.
struct DutyRosterData
{
    DutyRosterConfig config;
    QList<DutyAbsence> absences;
    QList<DutySwapRecord> swaps;
    QList<DutyCheckin> checkins;

    // True when the roster has no members at all.
    bool isEmpty() const { return config.members.isEmpty(); }

    // The compact JSON text of the roster, version 1.
    QString encode() const;
    // The roster of a JSON text. Never fails: a blank or unreadable text gives the empty
    // roster, an unusable config the empty config, and unusable list entries are dropped.
    static DutyRosterData decode(const QString &text);
    // The same, of a parsed JSON value (a value that is not an object gives the empty roster).
    static DutyRosterData fromDocument(const OrderedJson &document);
    // No members, anchor 2026-01-01, no user, and empty lists.
    static DutyRosterData empty();

    bool operator==(const DutyRosterData &) const = default;
};
