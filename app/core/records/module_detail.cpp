/*
 * Turns a record's detail JSON into a flat map from key to text. The record overload passes its
 * detail to the string one, which treats undecodable text and non-object JSON alike.
 */
#include "core/records/module_detail.h"

#include "core/db/module_items_table.h"
#include "core/platform/json_text.h"

QHash<QString, QString> moduleDetailOf(const ModuleItem &item)
{
    return moduleDetailOf(item.detail());
}

QHash<QString, QString> moduleDetailOf(const QString &detail)
{
    QHash<QString, QString> fields;
    const std::optional<OrderedJson> decoded = JsonText::parse(detail);
    if (!decoded || !decoded->is_object())
        return fields;
    for (auto it = decoded->begin(); it != decoded->end(); ++it)
        fields.insert(QString::fromStdString(it.key()), JsonText::textForm(it.value()));
    return fields;
}
