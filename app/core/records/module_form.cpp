/*
 * Carries a module record from storage to its edit form and back, and matches records against a
 * search. The schema's field list drives the form side: stored values fill the form, the entered
 * values are checked, and a save turns them into a date and detail JSON. A field marked
 * isDateColumn lives in the record's date and the others in the detail, so reading and saving
 * treat the two apart. The search side compares lower-cased title and detail texts and does not
 * touch the form.
 */
#include "core/records/module_form.h"

#include "core/db/module_items_table.h"
#include "core/platform/json_text.h"
#include "core/platform/ordered_json.h"
#include "core/records/module_detail.h"
#include "core/utils/date_utils.h"
#include "core/utils/iso_time.h"

#include <QRegularExpression>
#include <QTime>

namespace {

// Text that does not parse and a parsed but invalid time both give nothing, so callers need a
// single fallback.
std::optional<QDateTime> parseIso(const QString &value)
{
    const std::optional<IsoTime> parsed = parseIsoTime(value);
    if (!parsed || !parsed->isValid())
        return std::nullopt;
    return parsed->at;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A whole number from 1 to kModuleQuantityMax; leading zeros are fine ("007").
std::optional<QString> quantityProblem(const ModuleFieldDef &field, const QString &value)
{
    static const QRegularExpression digitsOnly(QStringLiteral("^\\d+$"));
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    // A number too long for qlonglong fails to convert just as letters do. The digits test tells
    // them apart: twenty nines are reported as too large, while "abc" falls through to the request
    // for a positive whole number.
    const bool tooLarge = ok ? number > kModuleQuantityMax : digitsOnly.match(value).hasMatch();
    if (tooLarge)
        return QStringLiteral("%1不能超过 %2").arg(field.label).arg(kModuleQuantityMax);
    if (!ok || number < 1)
        return QStringLiteral("请输入正整数");
    return std::nullopt;
}

}  // namespace

std::optional<QTime> parseModuleTime(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern checks only the shape; QTime checks the range. "9:05" becomes 09:05, while
    // "24:00" matches the pattern and is turned down here.
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QString moduleFieldValue(const ModuleItem &item, const ModuleFieldDef &field)
{
    // This decodes the whole detail for one field, so a caller that needs many fields should call
    // moduleDetailOf once and look the keys up itself.
    if (!field.isDateColumn)
        return moduleDetailOf(item).value(field.key);
    switch (field.fieldType) {
    case ModuleFieldType::date: {
        const QDate day = item.date().date();
        // Padding keeps the text at the fixed ISO width: 5 March 2024 gives "2024-03-05".
        return QStringLiteral("%1-%2-%3")
            .arg(day.year(), 4, 10, QLatin1Char('0'))
            .arg(twoDigits(day.month()), twoDigits(day.day()));
    }
    case ModuleFieldType::datetime:
        return isoLocalText(IsoTime(item.date()));
    default:
        return QString();
    }
}

QString formatModuleValue(const ModuleFieldDef &field, const QString &value)
{
    if (value.isEmpty())
        return QString();
    if (field.fieldType != ModuleFieldType::date && field.fieldType != ModuleFieldType::datetime)
        return value;
    const std::optional<QDateTime> parsed = parseIso(value);
    // A stored value that is not a time is shown as it stands, so the user still sees what the
    // record holds.
    if (!parsed)
        return value;
    if (field.fieldType == ModuleFieldType::date)
        return fmtDate(*parsed);
    return fmtMd(*parsed) + QLatin1Char(' ') + parsed->toString(QStringLiteral("HH:mm"));
}

// The title comes first, then one entry per search key in schema order. A caller with many queries
// can keep this list and pass it to moduleQueryMatches, sparing a decode of the detail each time.
QStringList moduleSearchTexts(const ModuleItem &item)
{
    const ModuleSchema &schema = kModuleSchemas[item.module()];
    QStringList texts{item.title().toLower()};
    // Most records of a search hold a detail; an empty one has nothing to decode.
    const ModuleValues detail = item.detail().isEmpty() ? ModuleValues() : moduleDetailOf(item);
    for (const QString &key : schema.searchKeys)
        texts << detail.value(key).toLower();
    return texts;
}

// The comparison is case-sensitive, so it relies on both sides having been lower-cased beforehand;
// a raw query such as "ABC" would match nothing.
bool moduleQueryMatches(const QStringList &searchTexts, const QString &trimmedLowerQuery)
{
    if (trimmedLowerQuery.isEmpty())
        return true;
    for (const QString &text : searchTexts) {
        if (text.contains(trimmedLowerQuery))
            return true;
    }
    return false;
}

bool moduleMatchQuery(const ModuleItem &item, const QString &query)
{
    const QString q = query.trimmed().toLower();
    // The title is tried first because it needs no JSON decoding; the detail is read only when the
    // title does not match.
    if (q.isEmpty() || item.title().toLower().contains(q))
        return true;
    return moduleQueryMatches(moduleSearchTexts(item), q);
}

QDateTime parseModuleDateColumn(const ModuleSchema &schema, const ModuleValues &values, const QDateTime &now)
{
    const ModuleFieldDef &field = schema.dateField();
    const QString value = values.value(field.key).trimmed();
    if (field.fieldType != ModuleFieldType::date && field.fieldType != ModuleFieldType::datetime)
        return now;
    const std::optional<QDateTime> parsed = parseIso(value);
    if (!parsed)
        return now;
    // Only the day of the parsed value counts for a date field; any time in it is replaced by
    // 09:00.
    if (field.fieldType == ModuleFieldType::date)
        return QDateTime(parsed->date(), QTime(9, 0));
    return *parsed;
}

// Each field gets at most one message: the checks run from missing, through too large or too long,
// to wrong format, and the first that fails ends the checks for that field.
QHash<QString, QString> validateModuleForm(const ModuleSchema &schema, const ModuleValues &values)
{
    QHash<QString, QString> errors;
    for (const ModuleFieldDef &field : schema.fields) {
        if (!field.shownFor(values))
            continue;
        const QString value = values.value(field.key).trimmed();
        if (value.isEmpty()) {
            if (field.required)
                errors.insert(field.key, QStringLiteral("请填写") + field.label);
            continue;
        }
        // Quantities are bounded by value and not by length, so they branch off before the length
        // limit is applied.
        if (field.fieldType == ModuleFieldType::positiveInt) {
            if (const std::optional<QString> message = quantityProblem(field, value))
                errors.insert(field.key, *message);
        } else if (value.size() > moduleFieldMaxLength(field)) {
            errors.insert(field.key,
                          QStringLiteral("%1不能超过 %2 字").arg(field.label).arg(moduleFieldMaxLength(field)));
        } else if (field.fieldType == ModuleFieldType::time) {
            static const QRegularExpression pattern(QStringLiteral("^\\d{1,2}:\\d{2}$"));
            if (!pattern.match(value).hasMatch())
                errors.insert(field.key, QStringLiteral("格式应为 HH:mm"));
        }
    }
    // The cross check compares fields with one another, so it waits until each shown field has
    // passed on its own.
    if (!errors.isEmpty() || !schema.crossCheck)
        return errors;
    if (const std::optional<QString> message = schema.crossCheck(values)) {
        // Outside the schedule module the message goes to the first field, so a schema with a
        // cross check must have at least one field.
        const QString key =
            schema.workModule == WorkModule::schedule ? QStringLiteral("end") : schema.fields.first().key;
        errors.insert(key, *message);
    }
    return errors;
}

// Leaving out empty values loses nothing, since an absent key reads back as "" through
// moduleDetailOf. A value typed into a field that is hidden at the time of saving is dropped.
QString moduleDetailText(const ModuleSchema &schema, const ModuleValues &values)
{
    OrderedJson detail = OrderedJson::object();
    for (const ModuleFieldDef &field : schema.fields) {
        if (field.isDateColumn || !field.shownFor(values))
            continue;
        const QString value = values.value(field.key);
        if (value.isEmpty())
            continue;
        detail[field.key.toStdString()] = JsonText::string(value);
    }
    return JsonText::dump(detail);
}

ModuleValues moduleInitialValues(const ModuleSchema &schema, const std::optional<ModuleItem> &existing,
                                 const ModuleValues &preset)
{
    ModuleValues values;
    if (existing) {
        // The detail is decoded once for the whole form, and only the date column goes through
        // moduleFieldValue. Every schema field gets an entry, even when the record has no value
        // for it.
        const ModuleValues detail = moduleDetailOf(*existing);
        for (const ModuleFieldDef &field : schema.fields)
            values.insert(field.key, field.isDateColumn ? moduleFieldValue(*existing, field) : detail.value(field.key));
        return values;
    }
    for (const ModuleFieldDef &field : schema.fields) {
        // The test is for the key and not for a non-empty text, so a preset of "" still takes
        // precedence over the field's default.
        if (field.isDateColumn && preset.contains(field.key))
            values.insert(field.key, preset.value(field.key));
        else
            values.insert(field.key, field.defaultValue.value_or(QString()));
    }
    return values;
}
