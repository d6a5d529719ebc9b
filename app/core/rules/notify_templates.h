#pragma once

#include "core/platform/clock.h"
#include "core/models/partner_unit.h"
#include "core/platform/ordered_json.h"

#include <QList>
#include <QString>

#include <optional>

// Notify templates: named lists of partner units that the user applies to a task in one step.
// The list is a synchronised document in the app_settings row below ({"items":[...]}, without
// a version member). There are no built-in notify templates.

inline constexpr char kNotifyTemplatesSettingKey[] = "sync_kv_notify_party_templates";

// One unit of a template; both texts trimmed, the contact may be empty.
struct NotifyTemplateUnit
{
    QString name;
    QString contact;

    bool operator==(const NotifyTemplateUnit &) const = default;

    OrderedJson toJson() const;
    // Each member's trimmed text form, empty when absent or null.
    static NotifyTemplateUnit fromJson(const OrderedJson &map);
};

// One named list of units, in the user's order.
struct NotifyTemplate
{
    QString id;    // "nt…"
    QString name;  // trimmed display name
    QList<NotifyTemplateUnit> units;

    bool operator==(const NotifyTemplate &) const = default;

    // "nt" + time + random part (see newTemplateId).
    static QString newId(const Clock &clock);

    NotifyTemplate copyWith(const QList<NotifyTemplateUnit> &newUnits) const;

    OrderedJson toJson() const;
    // The id as it is (empty when absent or null), the name trimmed, and each object of
    // "units" as a unit (other elements skipped). Nothing when "units" is present, not null,
    // and not an array.
    static std::optional<NotifyTemplate> fromJson(const OrderedJson &map);
};

QString encodeNotifyTemplates(const QList<NotifyTemplate> &templates);

// Never fails: blank or unreadable text, a document without an "items" list, or any template
// whose "units" is not a list gives an empty list; non-object entries, templates without a
// name and units without a name are dropped. An empty id stays empty.
QList<NotifyTemplate> decodeNotifyTemplates(const QString &text);

// List edits. Both compare ids only and give a new list.
// The first template with the same id replaced in place, or the template appended.
QList<NotifyTemplate> upsertNotifyTemplate(const QList<NotifyTemplate> &templates, const NotifyTemplate &replacement);
// The list without every template of the id.
QList<NotifyTemplate> removeNotifyTemplate(const QList<NotifyTemplate> &templates, const QString &id);

// Ready-to-show refusal of a template name (trimmed: not empty, at most 12 characters, not
// the name of another template than selfId), or nothing.
std::optional<QString> validateTemplateName(const QString &name, const QList<NotifyTemplate> &existing,
                                            const std::optional<QString> &selfId);

// A task's partner list after applying a template.
struct ApplyTemplateResult
{
    QList<PartnerUnit> partners;
    // Units appended.
    int added = 0;
    // Units left out: a partner of that name existed already or came earlier in the template.
    int skipped = 0;
};

// The partners in their order, followed by each unit of the template (name trimmed) whose
// name is not yet taken, as a new unit: headcount 1, not notified, not received. Existing
// names are compared as stored; units with a blank name are passed over and not counted.
ApplyTemplateResult applyTemplateToPartners(const QList<PartnerUnit> &partners, const NotifyTemplate &notifyTemplate);
