#pragma once

#include "core/models/enums.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a record of each work module consists of: the fields of its form, in form order, with
// their types, options and rules, and how a record is summarised and searched. The field keys
// are a stored format (the keys of `module_items.detail`), read by name by the weekly report.

// Declared in this order; the form and the formatting functions test it.
enum class ModuleFieldType { text, multiline, datetime, date, time, select, positiveInt, category };

// Form values and stored detail values: field key to text.
using ModuleValues = QHash<QString, QString>;

// One field of a module's form.
struct ModuleFieldDef
{
    QString key;
    QString label;
    ModuleFieldType fieldType = ModuleFieldType::text;
    bool required = false;
    // The choices of a select field; empty otherwise.
    QStringList options;
    // The hint of a text control; none shows "选填".
    std::optional<QString> hint;
    // The value of the field on a new record.
    std::optional<QString> defaultValue;
    // The value lives in the record's date column, not in the detail JSON.
    bool isDateColumn = false;
    // The detail grid gives the field a row of its own.
    bool wide = false;
    // When showIfKey is set, the field exists only while the value under showIfKey (a missing
    // value counting as "") equals showIfValue.
    std::optional<QString> showIfKey;
    std::optional<QString> showIfValue;

    // Whether the field exists for these values (always, without a show-if rule).
    bool shownFor(const ModuleValues &values) const;
    // The hint of the field's text control.
    QString hintText() const { return hint.value_or(QStringLiteral("选填")); }
};

// The form and the list rules of one work module.
struct ModuleSchema
{
    WorkModule workModule = WorkModule::meeting;
    // "会议", "文件收发", ...: names the module in texts and in the side navigation.
    QString moduleTitle;
    // A Material icon name.
    QString icon;
    // Opaque ARGB.
    quint32 color = 0;
    QList<ModuleFieldDef> fields;
    // The detail keys whose values the record search looks into, in order.
    QStringList searchKeys;
    // The second line of a list row, from the detail values.
    std::function<QString(const ModuleValues &detail)> summaryOf;
    // A check across fields, run on a form that is otherwise valid; a message or nothing.
    std::function<std::optional<QString>(const ModuleValues &values)> crossCheck;

    // The first field whose value lives in the date column; the first field when none does.
    const ModuleFieldDef &dateField() const;
    // The field of that key, or null.
    const ModuleFieldDef *field(const QString &key) const;
};

// The constant schema table: one schema for each WorkModule, in the order meeting, schedule,
// document, trip, seal, supply, duty. Every lookup by a WorkModule succeeds.
class ModuleSchemaTable
{
public:
    const ModuleSchema &operator[](WorkModule module) const;
    const QList<ModuleSchema> &all() const;
    auto begin() const { return all().begin(); }
    auto end() const { return all().end(); }
};

inline constexpr ModuleSchemaTable kModuleSchemas{};

// The most characters (UTF-16 code units, as QString and QML count them) that a value of the
// field may hold: one-line texts and category names kModuleLineMaxLength, multi-line notes
// kModuleNoteMaxLength, picked and chosen values kModulePickedMaxLength. A quantity is bounded
// by its number instead (kModuleQuantityMax).
inline constexpr int kModuleLineMaxLength = 200;
inline constexpr int kModuleNoteMaxLength = 5000;
inline constexpr int kModulePickedMaxLength = 64;
inline constexpr qlonglong kModuleQuantityMax = 999'999'999;
int moduleFieldMaxLength(const ModuleFieldDef &field);

// The parts that are present and not empty, in order, joined with " · ".
QString joinNonEmpty(const QList<std::optional<QString>> &parts);
