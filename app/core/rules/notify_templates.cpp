/*
 * Turns lists of notify templates into stored JSON text and back, edits such lists, and merges one
 * template into a task's partners. Decoding works down from the document to its templates and
 * their units: the fromJson steps trim texts, and the list decoder then drops whatever has no
 * name. No state is kept between calls, and the edits return new lists, so a change lasts only
 * once the caller encodes and stores the result.
 */
#include "core/rules/notify_templates.h"

#include "core/rules/template_id.h"
#include "core/rules/template_lists.h"
#include "core/platform/json_text.h"

#include <QSet>

OrderedJson NotifyTemplateUnit::toJson() const
{
    OrderedJson map = OrderedJson::object();
    map["name"] = JsonText::string(name);
    map["contact"] = JsonText::string(contact);
    return map;
}

NotifyTemplateUnit NotifyTemplateUnit::fromJson(const OrderedJson &map)
{
    return NotifyTemplateUnit{JsonText::textFormOf(map, "name").trimmed(),
                              JsonText::textFormOf(map, "contact").trimmed()};
}

QString NotifyTemplate::newId(const Clock &clock)
{
    return newTemplateId(QStringLiteral("nt"), clock);
}

NotifyTemplate NotifyTemplate::copyWith(const QList<NotifyTemplateUnit> &newUnits) const
{
    NotifyTemplate copy = *this;
    copy.units = newUnits;
    return copy;
}

OrderedJson NotifyTemplate::toJson() const
{
    OrderedJson list = OrderedJson::array();
    for (const NotifyTemplateUnit &unit : units)
        list.push_back(unit.toJson());
    OrderedJson map = OrderedJson::object();
    map["id"] = JsonText::string(id);
    map["name"] = JsonText::string(name);
    map["units"] = std::move(list);
    return map;
}

std::optional<NotifyTemplate> NotifyTemplate::fromJson(const OrderedJson &map)
{
    NotifyTemplate t;
    t.id = JsonText::textFormOf(map, "id");
    t.name = JsonText::textFormOf(map, "name").trimmed();
    const OrderedJson *units = JsonText::member(map, "units");
    if (!units || units->is_null())
        return t;
    // A wrong type is reported instead of being read as "no units", because decodeNotifyTemplates
    // gives up the whole document over it.
    if (!units->is_array())
        return std::nullopt;
    for (const OrderedJson &unit : *units) {
        if (unit.is_object())
            t.units.append(NotifyTemplateUnit::fromJson(unit));
    }
    return t;
}

QString encodeNotifyTemplates(const QList<NotifyTemplate> &templates)
{
    OrderedJson items = OrderedJson::array();
    for (const NotifyTemplate &t : templates)
        items.push_back(t.toJson());
    return JsonText::dumpItemsDocument(std::nullopt, std::move(items));
}

QList<NotifyTemplate> decodeNotifyTemplates(const QString &text)
{
    QList<NotifyTemplate> templates;
    const auto items = JsonText::itemsOf(text);
    if (!items)
        return templates;
    for (const OrderedJson &item : *items) {
        if (!item.is_object())
            continue;
        // This runs before the name check, so even a nameless template with a malformed "units"
        // empties the whole result.
        auto t = NotifyTemplate::fromJson(item);
        // One malformed template makes the whole document unreadable.
        if (!t)
            return {};
        if (t->name.isEmpty())
            continue;
        // Nameless units are dropped here and not in fromJson, so a direct caller of
        // NotifyTemplate::fromJson can still receive them. Names are already trimmed, so isEmpty()
        // also catches blank ones.
        t->units.removeIf([](const NotifyTemplateUnit &unit) { return unit.name.isEmpty(); });
        templates.append(*t);
    }
    return templates;
}

QList<NotifyTemplate> upsertNotifyTemplate(const QList<NotifyTemplate> &templates, const NotifyTemplate &replacement)
{
    return TemplateLists::upsert(templates, replacement);
}

QList<NotifyTemplate> removeNotifyTemplate(const QList<NotifyTemplate> &templates, const QString &id)
{
    return TemplateLists::remove(templates, id);
}

std::optional<QString> validateTemplateName(const QString &name, const QList<NotifyTemplate> &existing,
                                            const std::optional<QString> &selfId)
{
    // The limit counts UTF-16 units, so a character outside the basic plane uses up two of the 12.
    return TemplateLists::validateName(name, existing, selfId, 12);
}

ApplyTemplateResult applyTemplateToPartners(const QList<PartnerUnit> &partners, const NotifyTemplate &notifyTemplate)
{
    ApplyTemplateResult result{partners, 0, 0};
    QSet<QString> taken;
    for (const PartnerUnit &unit : partners)
        taken.insert(unit.name());
    for (const NotifyTemplateUnit &unit : notifyTemplate.units) {
        // Trimmed again because a template built in code need not have passed through fromJson.
        const QString name = unit.name.trimmed();
        if (name.isEmpty())
            continue;
        if (taken.contains(name)) {
            ++result.skipped;
            continue;
        }
        // Recording the name makes a later repeat within the template count as skipped: partner A
        // with units A, B, B gives one added and two skipped.
        taken.insert(name);
        result.partners.append(PartnerUnit(name, unit.contact.trimmed()));
        ++result.added;
    }
    return result;
}
