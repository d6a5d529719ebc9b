#pragma once

#include "core/platform/clock.h"
#include "core/platform/ordered_json.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Document templates: named skeletons of official documents whose lines hold placeholders
// such as {{标题}}. The list is a synchronised document in the app_settings row below
// ({"v":1,"items":[...]}), seeded with the built-in templates on first start.

inline constexpr char kDocTemplatesSettingKey[] = "sync_kv_doc_templates";

// One template. Field names are the keys of its JSON object.
struct DocTemplate
{
    QString id;    // "dt…" for user templates, fixed ids for the built-ins
    QString name;  // trimmed display name
    QString cat;   // free category word; "红头文件" makes a red-head Word document
    QString body;  // lines separated by "\n", with {{placeholders}}

    bool operator==(const DocTemplate &) const = default;

    // "dt" + time + random part (see newTemplateId).
    static QString newId(const Clock &clock);

    DocTemplate copyWith(const QString &newId) const;

    OrderedJson toJson() const;
    // Each member's text form, empty when absent or null; name and cat trimmed.
    static DocTemplate fromJson(const OrderedJson &map);
};

// The four templates a fresh database is seeded with, in order.
const QList<DocTemplate> &builtinDocTemplates();

QString encodeDocTemplates(const QList<DocTemplate> &templates);

// Never fails: blank or unreadable text, or a document without an "items" list, gives an
// empty list; non-object entries and entries without a name are dropped; an entry without an
// id gets a fresh one from the clock.
QList<DocTemplate> decodeDocTemplates(const QString &text, const Clock &clock);

// The template list held by the settings row: the built-ins while the row is absent, else
// its decoding (which may be empty: a present row is never replaced by the built-ins).
QList<DocTemplate> docTemplatesOfRow(const std::optional<QString> &value, const Clock &clock);

// List edits. Both compare ids only and give a new list.
// The first template with the same id replaced in place, or the template appended.
QList<DocTemplate> upsertDocTemplate(const QList<DocTemplate> &templates, const DocTemplate &replacement);
// The list without every template of the id.
QList<DocTemplate> removeDocTemplate(const QList<DocTemplate> &templates, const QString &id);

// Ready-to-show refusal of a template name (trimmed: not empty, at most 16 characters, not
// the name of another template than selfId), or nothing.
std::optional<QString> validateDocTemplateName(const QString &name, const QList<DocTemplate> &existing,
                                               const std::optional<QString> &selfId);
// Refuses a blank body.
std::optional<QString> validateDocTemplateBody(const QString &body);

// Placeholders are {{name}} with 1 to 20 characters other than braces and line feeds between
// the braces; the name is the trimmed inner text. {{签到表}} on a line of its own stands for the
// sign-in table of the Word export and is never a field to fill.
using DocPlaceholderValues = QHash<QString, QString>;

// The names to fill, each once, in order of first appearance; 签到表 and blank names left out.
QStringList extractDocPlaceholders(const QString &body);
// Every placeholder replaced by the value of its name (empty without one); the values are
// inserted as they are, never searched again.
QString replaceDocPlaceholders(const QString &text, const DocPlaceholderValues &values);
// The initial values of a form: 日期 and 时间 today's Chinese date, 单位 the trimmed
// organisation, everything else empty.
DocPlaceholderValues defaultDocPlaceholderValues(const QStringList &names, const QString &organisation,
                                                 const QDate &today);
// "2024年03月05日".
QString cnDocDate(const QDate &date);
// The plain-text preview: each line filled and stripped of trailing blanks (a {{签到表}} line
// becomes a note on the table), every line followed by "\n".
QString renderDocPreview(const QString &body, const DocPlaceholderValues &values);
// "<name>_YYYY-MM-DD.docx", where / \ : ? * " < > | in the name become "_" and a blank name
// becomes "文档".
QString docTemplateFileName(const QString &name, const QDate &date);
