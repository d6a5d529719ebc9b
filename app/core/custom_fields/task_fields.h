#pragma once

#include "core/utils/ordered_text_map.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// Task custom fields: a few labelled facts of a task (who attends a meeting, a trip's
// destination, a document number), offered per work category from a fixed table and kept for
// all tasks in one device-local document, {"v":1,"tasks":{task id: {label: value}}}, in the
// app_settings row below. Everything here is pure; the decoder never throws.

inline constexpr char kTaskFieldsSettingKey[] = "sync_kv_task_fields";

// The kind of a built-in field; it only steers input (a numeric keyboard, a date hint).
// Every value is stored as the text entered.
enum class CategoryFieldType { text, number, date };

// One built-in field of a category.
struct CategoryFieldSpec
{
    QString label;
    CategoryFieldType type = CategoryFieldType::text;

    bool operator==(const CategoryFieldSpec &) const = default;
};

// Label -> value of one task, in entry order.
using TaskFieldValues = OrderedTextMap<QString>;
// Task id as decimal text -> that task's values, in document order.
using TaskFieldsMap = OrderedTextMap<TaskFieldValues>;
// One (label, value) line to show or print.
using TaskFieldEntry = std::pair<QString, QString>;

// The built-in fields of the category name (trimmed); none for an empty or unknown name.
QList<CategoryFieldSpec> taskFieldSpecsFor(const QString &category);
// Their labels, in order.
QStringList taskFieldKeysFor(const QString &category);

// The values to show: first the category's built-in labels in table order, then every other
// stored label in stored order; values trimmed, blank ones left out.
QList<TaskFieldEntry> orderedTaskFieldEntries(const QString &category, const TaskFieldValues &values);

// The values as a save stores them: each value trimmed, blank ones dropped, labels and order
// kept.
TaskFieldValues cleanedTaskFieldValues(const TaskFieldValues &values);

// Never fails: blank or unreadable text, or a document whose "tasks" is not an object, gives
// the empty map. Values are read in their text form (5 reads as "5") and kept untrimmed;
// blank values are dropped, and so is a task left without values.
TaskFieldsMap decodeTaskFieldsKv(const QString &text);
// Compact {"v":1,"tasks":{...}} with the maps in their order.
QString encodeTaskFieldsKv(const TaskFieldsMap &fields);
