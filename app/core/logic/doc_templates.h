#pragma once

#include "core/platform/clock.h"
#include "core/platform/ordered_json.h"

#include <QList>
#include <QString>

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
