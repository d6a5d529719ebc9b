/*
 * Reads and writes the profile document with its nested resume and work records, and sorts work
 * records by start date. Encoding builds nested JSON objects and dumps them as text; decoding
 * parses the text once and hands the values down from profile to resume to record, trimming the
 * texts on the way, except the avatar. When a profile is decoded, an unusable top level or
 * "updatedAt" rejects it, while a bad resume or work record is merely left out.
 */
#include "core/rules/user_profile.h"

#include "core/platform/json_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString trimmedTextOf(const OrderedJson &object, const char *key)
{
    return JsonText::textFormOf(object, key).trimmed();
}

// A JSON number as a whole number of milliseconds; nothing for other values and for
// numbers outside the 64-bit range.
std::optional<qint64> truncatedInteger(const OrderedJson &value)
{
    // is_number_integer() is also true for unsigned numbers, so those are kept out here and
    // range-checked below; reading them directly as qint64 would wrap values above 2^63 - 1.
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<qint64>();
    if (value.is_number_unsigned()) {
        const auto u = value.get<quint64>();
        if (u > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    if (value.is_number_float()) {
        // Rounds toward zero, so 1700.9 gives 1700 and -1.5 gives -1.
        const double d = std::trunc(value.get<double>());
        // 2^63 as a double; anything at or above it does not fit.
        if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return std::nullopt;
        // The range check must come first, because converting a double that does not fit is
        // undefined in C++.
        return qint64(d);
    }
    return std::nullopt;
}

}  // namespace

OrderedJson WorkRecord::toMap() const
{
    OrderedJson map = OrderedJson::object();
    map["from"] = JsonText::string(from);
    map["to"] = JsonText::string(to);
    map["org"] = JsonText::string(org);
    map["title"] = JsonText::string(title);
    return map;
}

std::optional<WorkRecord> WorkRecord::fromMap(const OrderedJson &value)
{
    if (!value.is_object())
        return std::nullopt;
    WorkRecord record;
    record.from = trimmedTextOf(value, "from");
    record.org = trimmedTextOf(value, "org");
    record.to = trimmedTextOf(value, "to");
    record.title = trimmedTextOf(value, "title");
    // Tested after the texts are filled in, since the rule looks at the record and not at the
    // JSON.
    if (!record.isKept())
        return std::nullopt;
    return record;
}

bool WorkRecord::isKept() const
{
    // Trims for itself, because a record filled in code may still hold raw text.
    return !from.trimmed().isEmpty() || !org.trimmed().isEmpty() || !title.trimmed().isEmpty();
}

size_t qHash(const WorkRecord &record, size_t seed) noexcept
{
    // Covers the same four fields as the equality operator. A field may be hashed only if equality
    // compares it too, or equal records could get different hashes.
    return qHashMulti(seed, record.from, record.to, record.org, record.title);
}

bool ProfileResume::isEmpty() const
{
    for (const QString *text : {&bio, &birthDate, &political, &education, &joinDate, &phone, &email}) {
        if (!text->trimmed().isEmpty())
            return false;
    }
    // The records themselves are not examined: a single blank work record already makes the resume
    // non-empty.
    return works.isEmpty();
}

OrderedJson ProfileResume::toMap() const
{
    OrderedJson map = OrderedJson::object();
    map["bio"] = JsonText::string(bio);
    map["birthDate"] = JsonText::string(birthDate);
    map["political"] = JsonText::string(political);
    map["education"] = JsonText::string(education);
    map["joinDate"] = JsonText::string(joinDate);
    map["phone"] = JsonText::string(phone);
    map["email"] = JsonText::string(email);
    OrderedJson list = OrderedJson::array();
    // Every record is written, even one that isKept() refuses; such a record disappears when the
    // text is read back, so callers should filter first if both sides must match.
    for (const WorkRecord &work : works)
        list.push_back(work.toMap());
    map["works"] = std::move(list);
    return map;
}

QString ProfileResume::encode() const
{
    return JsonText::dump(toMap());
}

ProfileResume ProfileResume::fromMap(const OrderedJson &value)
{
    ProfileResume resume;
    if (!value.is_object())
        return resume;
    // A missing "works", or one that is not an array, leaves the list empty, and the texts below
    // are still read.
    if (const OrderedJson *list = JsonText::member(value, "works"); list && list->is_array()) {
        for (const OrderedJson &item : *list) {
            if (auto work = WorkRecord::fromMap(item))
                resume.works.append(*work);
        }
    }
    resume.bio = trimmedTextOf(value, "bio");
    resume.birthDate = trimmedTextOf(value, "birthDate");
    resume.political = trimmedTextOf(value, "political");
    resume.education = trimmedTextOf(value, "education");
    resume.joinDate = trimmedTextOf(value, "joinDate");
    resume.phone = trimmedTextOf(value, "phone");
    resume.email = trimmedTextOf(value, "email");
    return resume;
}

std::optional<ProfileResume> ProfileResume::decode(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const auto value = JsonText::parse(trimmed);
    if (!value)
        return std::nullopt;
    return fromMap(*value);
}

size_t qHash(const ProfileResume &resume, size_t seed) noexcept
{
    // This hash depends on the order of the records, which fits equality, where the order of works
    // counts as well.
    const size_t worksHash = qHashRange(resume.works.cbegin(), resume.works.cend());
    return qHashMulti(seed, resume.bio, resume.birthDate, resume.political, resume.education, resume.joinDate,
                      resume.phone, resume.email, worksHash);
}

OrderedJson UserProfileKv::toJson() const
{
    OrderedJson map = OrderedJson::object();
    map["name"] = JsonText::string(name);
    map["org"] = JsonText::string(org);
    map["role"] = JsonText::string(role);
    map["avatar"] = JsonText::string(avatar);
    // Leaving the key out lets decode tell a profile without a resume from one whose resume is
    // empty.
    if (resume)
        map["resume"] = resume->toMap();
    map["updatedAt"] = updatedAt;
    return map;
}

QString UserProfileKv::encode() const
{
    return JsonText::dump(toJson());
}

std::optional<UserProfileKv> UserProfileKv::decode(const QString &text)
{
    const auto value = JsonText::parse(text);
    if (!value || !value->is_object())
        return std::nullopt;
    // Checked before anything else is read, because a profile without a usable time could not be
    // compared with another.
    const OrderedJson *updated = JsonText::member(*value, "updatedAt");
    if (!updated)
        return std::nullopt;
    const auto millis = truncatedInteger(*updated);
    if (!millis)
        return std::nullopt;
    UserProfileKv profile;
    profile.name = trimmedTextOf(*value, "name");
    profile.org = trimmedTextOf(*value, "org");
    profile.role = trimmedTextOf(*value, "role");
    // Taken as stored, without the trimming the other texts get.
    profile.avatar = JsonText::textFormOf(*value, "avatar");
    // A resume of any other type counts as absent and does not reject the profile.
    if (const OrderedJson *resume = JsonText::member(*value, "resume"); resume && resume->is_object())
        profile.resume = ProfileResume::fromMap(*resume);
    profile.updatedAt = *millis;
    return profile;
}

int yearMonthSortKey(const QString &text)
{
    // ASCII digits; the blanks around the separator may be any Unicode space.
    static const QRegularExpression pattern(QStringLiteral("([0-9]{4})\\s*[-./年]?\\s*([0-9]{1,2})?"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    // The pattern is not anchored, so the first four digits in a row are the year, and separator
    // and month are optional: "2021年3月" gives 202103, and so does "20213".
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return 0;
    const int year = match.captured(1).toInt();
    // A year of "0000" matches the pattern but is treated like a text without a year.
    if (year <= 0)
        return 0;
    const QString monthText = match.captured(2);
    // Months are forced into 1 to 12 so the key stays well-formed: "2020.0" gives 202001 and
    // "2020年13月" gives 202012.
    const int month = monthText.isEmpty() ? 1 : std::clamp(monthText.toInt(), 1, 12);
    return year * 100 + month;
}

QList<WorkRecord> sortWorksDesc(const QList<WorkRecord> &works)
{
    QList<WorkRecord> sorted = works;
    // A stable sort keeps the input order among equal keys.
    std::stable_sort(sorted.begin(), sorted.end(), [](const WorkRecord &a, const WorkRecord &b) {
        // The comparison must stay strict, as std::stable_sort requires. Texts without a year have
        // key 0 and end up last: "2019.7", "" and "2021年3月" come out as 2021, 2019, blank.
        return yearMonthSortKey(a.from) > yearMonthSortKey(b.from);
    });
    return sorted;
}
