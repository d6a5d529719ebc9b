#pragma once

#include "core/records/module_schema.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

class ModuleItem;

// The rules between a module record, its form and its list: the stored text of a field, its
// display text, the record search, the date column, validation and the detail JSON that a
// save writes. None of them fails on stored data.

// The stored text of one field of a record, as the edit form starts from it: a detail value
// ("" when absent), or for the date column the record's date as "yyyy-MM-dd" (a date field)
// or ISO-8601 local time with milliseconds (a date-time field); "" for any other type there.
QString moduleFieldValue(const ModuleItem &item, const ModuleFieldDef &field);

// The display text of a stored value in the form's picker boxes: a date as "MM-dd 周x", a
// date-time as "MM-dd HH:mm"; any other type, or a value that does not parse, unchanged.
QString formatModuleValue(const ModuleFieldDef &field, const QString &value);

// The lower-cased texts that the record search looks into: the title, then the values of
// the schema's search keys ("" for an absent one).
QStringList moduleSearchTexts(const ModuleItem &item);
// The query trimmed and lower-cased: "" matches every record, otherwise a record matches
// when one of its search texts contains it.
bool moduleQueryMatches(const QStringList &searchTexts, const QString &trimmedLowerQuery);
bool moduleMatchQuery(const ModuleItem &item, const QString &query);

// The record's date that a save stores: the schema's date field's value, trimmed; a date
// field's day at 09:00, a date-time field's time as it is; `now` when the value is empty,
// does not parse, or the date field has another type.
QDateTime parseModuleDateColumn(const ModuleSchema &schema, const ModuleValues &values, const QDateTime &now);

// The messages of an invalid form, by field key; empty when the form is valid. A value longer
// than moduleFieldMaxLength gets "<label>不能超过 N 字" (a quantity above kModuleQuantityMax
// "<label>不能超过 999999999"), before any check of its form. Hidden fields are not validated; the cross check runs only on an otherwise valid form, and files its
// message under "end" for the schedule module and under the first field's key otherwise.
QHash<QString, QString> validateModuleForm(const ModuleSchema &schema, const ModuleValues &values);

// The detail JSON that a save writes: in field order, every field that is not the date
// column, is shown for the values and has a non-empty value (the title included).
QString moduleDetailText(const ModuleSchema &schema, const ModuleValues &values);

// The first values of the form: for an existing record moduleFieldValue of every field; for
// a new one the preset text of the date column when given (presets for other keys are
// ignored), otherwise each field's default or "".
ModuleValues moduleInitialValues(const ModuleSchema &schema, const std::optional<ModuleItem> &existing,
                                 const ModuleValues &preset);

// "HH:mm" with both parts zero-padded, or nothing when the text is not one or two digits, a
// colon and two digits.
std::optional<QTime> parseModuleTime(const QString &text);
