/*
 * Converts the duty roster to and from JSON text and answers lookups among its members. encode
 * gathers the toMap form of the config and the three lists into one document; decode parses a text
 * and hands it to fromDocument, which rebuilds the parts through the matching fromMap readers. A
 * reader returns nothing for a value it cannot use, and listField then leaves out that entry
 * alone, so one bad record does not cost the others. The keys in a toMap and its fromMap must
 * change together, or saved rosters lose those fields.
 */
#include "core/calendar/duty_roster.h"

#include "core/calendar/day_key.h"
#include "core/models/json_fields.h"

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The text form of a field: empty for a missing or null value.
QString fieldText(const OrderedJson &object, const char *key)
{
    return JsonFields::asText(JsonFields::member(object, key));
}

QString trimmedField(const OrderedJson &object, const char *key)
{
    return fieldText(object, key).trimmed();
}

// A missing or null date becomes an empty text, which parseDayKey refuses, so it ends up the same
// as a malformed one.
std::optional<QDate> dayField(const OrderedJson &object, const char *key)
{
    return parseDayKey(fieldText(object, key));
}

// A JSON number under the key, a fraction cut off; nothing for a missing key or another type.
std::optional<qint64> wholeNumberField(const OrderedJson &object, const char *key)
{
    const OrderedJson *value = JsonFields::member(object, key);
    return value ? JsonFields::truncatedInteger(*value) : std::nullopt;
}

// The usable entries of the array under the key; none when it is not an array.
template<class T>
QList<T> listField(const OrderedJson &object, const char *key)
{
    QList<T> items;
    const OrderedJson *array = JsonFields::member(object, key);
    if (!array || !array->is_array())
        return items;
    for (const OrderedJson &element : *array) {
        // T::fromMap decides what is usable; the entries that remain keep their order, which for
        // members is the rota order.
        if (std::optional<T> item = T::fromMap(element))
            items.append(std::move(*item));
    }
    return items;
}

template<class T>
OrderedJson arrayOf(const QList<T> &items)
{
    // Starting from an explicit array makes an empty list come out as an array, the type listField
    // requires when reading.
    OrderedJson array = OrderedJson::array();
    for (const T &item : items)
        array.push_back(item.toMap());
    return array;
}

}  // namespace

// ---- members and config ----

QString DutyMember::toString() const
{
    return QStringLiteral("DutyMember(") + id + QStringLiteral(", ") + name
           + (leaderOnly ? QStringLiteral(", 带班") : QString()) + QStringLiteral(")");
}

OrderedJson DutyMember::toMap() const
{
    OrderedJson map = {{"id", utf8(id)}, {"name", utf8(name)}};
    // The key is written for leaders only; an ordinary member's map holds just the id and the
    // name.
    if (leaderOnly)
        map["leaderOnly"] = true;
    return map;
}

std::optional<DutyMember> DutyMember::fromMap(const OrderedJson &value)
{
    if (!value.is_object())
        return std::nullopt;
    DutyMember member;
    // Trimming comes before the emptiness test, so an id or name made only of blanks makes the
    // member unusable.
    member.id = trimmedField(value, "id");
    member.name = trimmedField(value, "name");
    if (member.id.isEmpty() || member.name.isEmpty())
        return std::nullopt;
    member.leaderOnly = JsonFields::isTrue(JsonFields::member(value, "leaderOnly"));
    return member;
}

// Leaving leaders out moves later members up: with A, a leader B, and C, the rotation is A, C, and
// C takes the second turn.
QList<DutyMember> DutyRosterConfig::rotation() const
{
    QList<DutyMember> result;
    for (const DutyMember &member : members) {
        if (!member.leaderOnly)
            result.append(member);
    }
    return result;
}

// Returns a copy of the first match; should an id occur twice, the later member is not found by
// it.
std::optional<DutyMember> DutyRosterConfig::memberById(const QString &id) const
{
    for (const DutyMember &member : members) {
        if (member.id == id)
            return member;
    }
    return std::nullopt;
}

std::optional<DutyMember> DutyRosterConfig::self() const
{
    // Without this test an unknown user would match a member with an empty id, which fromMap
    // refuses but a config built in code can hold.
    if (selfId.isEmpty())
        return std::nullopt;
    return memberById(selfId);
}

OrderedJson DutyRosterConfig::toMap() const
{
    return {{"members", arrayOf(members)}, {"anchor", utf8(dayKey(anchor))}, {"selfId", utf8(selfId)}};
}

std::optional<DutyRosterConfig> DutyRosterConfig::fromMap(const OrderedJson &value)
{
    if (!value.is_object())
        return std::nullopt;
    const std::optional<QDate> anchor = dayField(value, "anchor");
    if (!anchor)
        return std::nullopt;
    // Only the anchor is required here. Members that are missing or not an array give an empty
    // list, and the config is still used.
    return DutyRosterConfig{listField<DutyMember>(value, "members"), *anchor, fieldText(value, "selfId")};
}

// ---- absences, swaps and check-ins ----

OrderedJson DutyAbsence::toMap() const
{
    return {{"id", utf8(id)},
            {"memberId", utf8(memberId)},
            {"start", utf8(dayKey(start))},
            {"end", utf8(dayKey(end))},
            {"reason", utf8(reason)}};
}

// The id, the member and both days are required, while the reason may be empty. The order of the
// days is not checked here: an end before the start is read as written, and dutyRosterProblem
// reports it.
std::optional<DutyAbsence> DutyAbsence::fromMap(const OrderedJson &value)
{
    if (!value.is_object())
        return std::nullopt;
    const QString id = trimmedField(value, "id");
    const QString memberId = trimmedField(value, "memberId");
    const std::optional<QDate> start = dayField(value, "start");
    const std::optional<QDate> end = dayField(value, "end");
    if (id.isEmpty() || memberId.isEmpty() || !start || !end)
        return std::nullopt;
    return DutyAbsence{id, memberId, *start, *end, fieldText(value, "reason")};
}

// The stored form, which dutySwapKindFromName reads back. With another text for cover, saved
// covers would be read as swaps; labelOf can change freely, as it is not stored.
QString nameOf(DutySwapKind kind)
{
    return kind == DutySwapKind::cover ? QStringLiteral("cover") : QStringLiteral("swap");
}

QString labelOf(DutySwapKind kind)
{
    return kind == DutySwapKind::cover ? QStringLiteral("顶替") : QStringLiteral("换班");
}

DutySwapKind dutySwapKindFromName(const QString &name)
{
    return name == QLatin1String("cover") ? DutySwapKind::cover : DutySwapKind::swap;
}

OrderedJson DutySwapRecord::toMap() const
{
    return {{"id", utf8(id)},   {"date", utf8(dayKey(date))}, {"kind", utf8(nameOf(kind))},
            {"aId", utf8(aId)}, {"bId", utf8(bId)},           {"seq", seq}};
}

std::optional<DutySwapRecord> DutySwapRecord::fromMap(const OrderedJson &value)
{
    if (!value.is_object())
        return std::nullopt;
    DutySwapRecord record;
    record.id = trimmedField(value, "id");
    record.aId = trimmedField(value, "aId");
    record.bId = trimmedField(value, "bId");
    const std::optional<QDate> date = dayField(value, "date");
    const std::optional<qint64> seq = wholeNumberField(value, "seq");
    // seq is required because it orders the changes of a day. The test is for presence, not value,
    // so 0 is accepted, and a stored 3.7 has already become 3.
    if (record.id.isEmpty() || record.aId.isEmpty() || record.bId.isEmpty() || !date || !seq)
        return std::nullopt;
    record.date = *date;
    record.seq = *seq;
    // The kind cannot make a record unusable: a missing or unknown text is read as a swap.
    record.kind = dutySwapKindFromName(fieldText(value, "kind"));
    return record;
}

OrderedJson DutyCheckin::toMap() const
{
    return {{"date", utf8(dayKey(date))}, {"memberId", utf8(memberId)}, {"at", at}};
}

// A check-in has no id of its own; the member and the day together identify it, and
// dutyRosterProblem refuses a second one for the same pair.
std::optional<DutyCheckin> DutyCheckin::fromMap(const OrderedJson &value)
{
    if (!value.is_object())
        return std::nullopt;
    const std::optional<QDate> date = dayField(value, "date");
    const QString memberId = trimmedField(value, "memberId");
    const std::optional<qint64> at = wholeNumberField(value, "at");
    if (!date || memberId.isEmpty() || !at)
        return std::nullopt;
    return DutyCheckin{*date, memberId, *at};
}

// ---- the whole roster ----

QString DutyRosterData::encode() const
{
    // fromDocument finds the parts by key and does not read "v", so a new number alone changes
    // nothing in how a text is decoded.
    const OrderedJson document = {{"v", 1},
                                  {"config", config.toMap()},
                                  {"absences", arrayOf(absences)},
                                  {"swaps", arrayOf(swaps)},
                                  {"checkins", arrayOf(checkins)}};
    return JsonText::dump(document);
}

DutyRosterData DutyRosterData::decode(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return empty();
    const std::optional<OrderedJson> parsed = JsonText::parse(trimmed);
    return parsed ? fromDocument(*parsed) : empty();
}

DutyRosterData DutyRosterData::fromDocument(const OrderedJson &document)
{
    try {
        if (!document.is_object())
            return empty();
        DutyRosterData data;
        const OrderedJson *config = JsonFields::member(document, "config");
        // A missing config and one without a readable anchor both fall back to the empty config,
        // which drops the members too. The lists below are still read, so the result can hold
        // records of members it does not list; dutyRosterProblem reports such a roster by its
        // empty member list.
        data.config = (config ? DutyRosterConfig::fromMap(*config) : std::nullopt).value_or(empty().config);
        data.absences = listField<DutyAbsence>(document, "absences");
        data.swaps = listField<DutySwapRecord>(document, "swaps");
        data.checkins = listField<DutyCheckin>(document, "checkins");
        return data;
    } catch (...) {
        // The readers above do not throw on any shape of JSON; this only keeps the promise
        // that decoding never fails.
        return empty();
    }
}

DutyRosterData DutyRosterData::empty()
{
    // The fixed anchor, instead of the current day, makes empty rosters equal to one another
    // whenever they are created.
    return DutyRosterData{DutyRosterConfig{{}, QDate(2026, 1, 1), QString()}, {}, {}, {}};
}
