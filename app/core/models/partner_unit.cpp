/*
 * Converts partner units to and from JSON, lenient when reading and with a fixed set of keys when
 * writing. listFromJson parses the stored text and hands each object element to fromJson, while
 * listToJson gathers the toJson result of each unit into one array. A unit has no setters, so
 * copyWith builds a new one from the old values and the given changes.
 */
#include "core/models/partner_unit.h"

#include "core/models/json_fields.h"

#include <utility>

PartnerUnit::PartnerUnit(QString name, QString contact, std::optional<IsoTime> notifiedAt, qint64 headcount,
                         bool received, std::optional<IsoTime> receivedAt, QString feedback)
    : m_name(std::move(name)), m_contact(std::move(contact)), m_notifiedAt(std::move(notifiedAt)),
      m_headcount(headcount), m_received(received), m_receivedAt(std::move(receivedAt)), m_feedback(std::move(feedback))
{
}

PartnerUnit PartnerUnit::copyWith(const Changes &changes) const
{
    // The name is carried over unchanged, since Changes has no field for it.
    return PartnerUnit(m_name, changes.contact.value_or(m_contact),
                       changes.notifiedAt ? changes.notifiedAt : m_notifiedAt, changes.headcount.value_or(m_headcount),
                       changes.received.value_or(m_received), changes.receivedAt ? changes.receivedAt : m_receivedAt,
                       changes.feedback.value_or(m_feedback));
}

std::optional<PartnerUnit> PartnerUnit::fromJson(const OrderedJson &object)
{
    using namespace JsonFields;
    qint64 headcount = 1;
    // Absent and null keep the default of 1, and 2.7 becomes 2, but a text such as "3" makes the
    // whole unit unreadable.
    if (const OrderedJson *value = member(object, "headcount"); value != nullptr && !value->is_null()) {
        const auto number = truncatedInteger(*value);
        if (!number)
            return std::nullopt;
        headcount = *number;
    }
    return PartnerUnit(asText(member(object, "name")), asText(member(object, "contact")),
                       isoTime(member(object, "notifiedAt")), headcount, isTrue(member(object, "received")),
                       isoTime(member(object, "receivedAt")), asText(member(object, "feedback")));
}

OrderedJson PartnerUnit::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["name"] = JsonText::string(m_name);
    json["contact"] = JsonText::string(m_contact);
    // isoTime reads the empty text back as no date, so an absent date survives the round trip
    // through JSON.
    json["notifiedAt"] = JsonText::string(isoLocalTextOrEmpty(m_notifiedAt));
    json["headcount"] = m_headcount;
    json["received"] = m_received;
    json["receivedAt"] = JsonText::string(isoLocalTextOrEmpty(m_receivedAt));
    json["feedback"] = JsonText::string(m_feedback);
    return json;
}

QList<PartnerUnit> PartnerUnit::listFromJson(const QString &text)
{
    const std::optional<OrderedJson> parsed = JsonText::parse(text);
    if (!parsed || !parsed->is_array())
        return {};
    QList<PartnerUnit> units;
    for (const OrderedJson &element : *parsed) {
        if (element.is_string()) {
            QString name = QString::fromStdString(element.get<std::string>());
            if (!name.isEmpty())
                units.append(PartnerUnit(std::move(name)));
        } else if (element.is_object()) {
            auto unit = fromJson(element);
            // Units already collected are dropped as well: [{"name": "A"}, {"headcount": "x"}]
            // gives an empty list, not the unit A.
            if (!unit)
                return {};
            units.append(std::move(*unit));
        }
    }
    return units;
}

QString PartnerUnit::listToJson(const QList<PartnerUnit> &units)
{
    OrderedJson array = OrderedJson::array();
    for (const PartnerUnit &unit : units)
        array.push_back(unit.toJson());
    return JsonText::dump(array);
}
