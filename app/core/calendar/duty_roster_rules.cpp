/*
 * Tests names, the member list and whole rosters against the duty rules, returning a message for
 * the first rule broken and nothing when all hold. dutyRosterProblem checks the members first,
 * because the later checks of absences, swaps and check-ins look their ids up in that list.
 * Nothing is changed or repaired.
 */
#include "core/calendar/duty_roster_rules.h"

#include "core/utils/hidden_characters.h"

#include <QSet>

#include <utility>

namespace {

// Ids are made by the roster store ("m-<microseconds>-<counter>").
constexpr int kLongestDutyId = 64;

bool usableId(const QString &id)
{
    // The size counts UTF-16 units; 64 still passes and 65 does not.
    if (id.isEmpty() || id.size() > kLongestDutyId || hasHiddenCharacter(id))
        return false;
    for (const QChar c : id) {
        if (c.isSpace())
            return false;
    }
    return true;
}

// True when every id is usable and none repeats.
template<class T, class IdOf>
bool distinctUsableIds(const QList<T> &items, IdOf idOf)
{
    QSet<QString> seen;
    for (const T &item : items) {
        const QString id = idOf(item);
        if (!usableId(id) || seen.contains(id))
            return false;
        seen.insert(id);
    }
    return true;
}

}  // namespace

std::optional<QString> dutyNameProblem(const QString &name)
{
    // Blanks around the name do not count towards the limit. The trimmed text is not handed back,
    // so a caller that wants it stored that way must trim it too.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("姓名不能为空");
    if (trimmed.size() > kDutyNameMaxLength)
        return QStringLiteral("姓名限 %1 字以内").arg(kDutyNameMaxLength);
    if (hasHiddenCharacter(trimmed))
        return QStringLiteral("姓名不能含控制字符或方向字符");
    return std::nullopt;
}

std::optional<QString> dutyMemberRoomProblem(const DutyRosterConfig &config)
{
    // Asks whether one more member fits, so a full list is already a problem here;
    // dutyRosterProblem uses > because a full list is itself valid.
    if (config.members.size() >= kMostDutyMembers)
        return QStringLiteral("名单最多 %1 人").arg(kMostDutyMembers);
    return std::nullopt;
}

std::optional<QString> dutyRosterProblem(const DutyRosterData &roster)
{
    const DutyRosterConfig &config = roster.config;
    if (config.members.isEmpty())
        return QStringLiteral("名单为空");
    if (config.members.size() > kMostDutyMembers)
        return QStringLiteral("名单超过 %1 人").arg(kMostDutyMembers);
    if (!distinctUsableIds(config.members, [](const DutyMember &m) { return m.id; }))
        return QStringLiteral("成员编号无效或重复");
    for (const DutyMember &member : config.members) {
        if (const std::optional<QString> problem = dutyNameProblem(member.name))
            return QStringLiteral("成员%1").arg(*problem);
    }
    const auto isMember = [&config](const QString &id) { return config.memberById(id).has_value(); };
    if (!config.selfId.isEmpty() && !isMember(config.selfId))
        return QStringLiteral("「我」对应的成员不在名单中");
    // Each call starts its own set, so ids must differ within a list but may recur between lists.
    if (!distinctUsableIds(roster.absences, [](const DutyAbsence &a) { return a.id; }))
        return QStringLiteral("离岗记录编号无效或重复");
    for (const DutyAbsence &absence : roster.absences) {
        // Equal start and end days pass: that is an absence of one day.
        if (!isMember(absence.memberId) || absence.end < absence.start)
            return QStringLiteral("离岗记录与名单不符");
    }
    if (!distinctUsableIds(roster.swaps, [](const DutySwapRecord &s) { return s.id; }))
        return QStringLiteral("换班记录编号无效或重复");
    for (const DutySwapRecord &swap : roster.swaps) {
        if (swap.aId == swap.bId || !isMember(swap.aId) || !isMember(swap.bId))
            return QStringLiteral("换班记录与名单不符");
    }
    QSet<std::pair<QString, qint64>> checkedIn;
    for (const DutyCheckin &checkin : roster.checkins) {
        // The key pairs member and day, so one member may check in on many days and several
        // members on one day, but no pair may repeat.
        const std::pair<QString, qint64> key{checkin.memberId, checkin.date.toJulianDay()};
        if (!isMember(checkin.memberId) || checkedIn.contains(key))
            return QStringLiteral("打卡记录与名单不符");
        checkedIn.insert(key);
    }
    return std::nullopt;
}
