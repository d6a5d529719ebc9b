#pragma once

#include "core/platform/ordered_json.h"

#include <QList>
#include <QString>

#include <stdexcept>

// The weekly report template: which sections the generated report has, in which order, under
// which heading lines, and where each section's content comes from. Kept in the preference
// store as two-space indented JSON text and edited by the user as JSON.

// Where a section's content comes from. Stored by its JSON text, never by name or position.
enum class WeeklySectionSource { summary, tasksVerbose, meeting, document, trip, seal, supply, department, manual };

// "summary", "tasks_verbose", "module:meeting", ..., "dept", "manual".
QString jsonTextOf(WeeklySectionSource source);
// The source whose JSON text equals the text exactly; `manual` for any other text.
WeeklySectionSource weeklySectionSourceFromJson(const QString &text);

// One section: its whole heading line (numbering included), its source and a note on what it
// should say. The note travels with the template and is read by nothing else.
struct WeeklyTemplateSection
{
    QString heading;
    WeeklySectionSource source = WeeklySectionSource::manual;
    QString prompt;

    bool operator==(const WeeklyTemplateSection &) const = default;

    // {"heading","source","prompt"}.
    OrderedJson toJson() const;
    // Lenient: texts of the members, empty when absent or null; an unknown source is manual.
    static WeeklyTemplateSection fromJson(const OrderedJson &map);
};

// Thrown by WeeklyTemplate::fromJsonText; message() is ready to show.
class WeeklyTemplateException : public std::runtime_error
{
public:
    explicit WeeklyTemplateException(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

struct WeeklyTemplate
{
    QString name;
    QList<WeeklyTemplateSection> sections;

    bool operator==(const WeeklyTemplate &) const = default;

    // "默认周报模板" with its five sections.
    static const WeeklyTemplate &defaultTemplate();

    // {"name","sections":[...]}.
    OrderedJson toJson() const;
    // toJson as text indented by two spaces per level: the stored and edited form.
    QString toJsonText() const;

    // Lenient, never fails: the name's text form ("自定义模板" when absent or null), and every
    // object element of a "sections" array as a section (no sections without such an array).
    static WeeklyTemplate fromJson(const OrderedJson &map);
    // Strict: throws WeeklyTemplateException for text that is not JSON, a top level that is
    // not an object, a missing "sections" array, no section, or a blank heading.
    static WeeklyTemplate fromJsonText(const QString &text);
};
