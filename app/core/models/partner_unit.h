#pragma once

#include "core/platform/ordered_json.h"
#include "core/utils/iso_time.h"

#include <QList>
#include <QString>

#include <optional>

// One unit (office, department, organisation) that a task's result must be passed to, stored
// as a JSON array in tasks.partners and in the per-stage notices of the stages document.
// Immutable; changes go through copyWith.
class PartnerUnit
{
public:
    // Fields that copyWith replaces; a field left empty keeps the unit's current value, so a
    // date cannot be cleared this way (build a new unit instead).
    struct Changes
    {
        std::optional<QString> contact = std::nullopt;
        std::optional<QString> feedback = std::nullopt;
        std::optional<qint64> headcount = std::nullopt;
        std::optional<IsoTime> notifiedAt = std::nullopt;
        std::optional<bool> received = std::nullopt;
        std::optional<IsoTime> receivedAt = std::nullopt;
    };

    explicit PartnerUnit(QString name, QString contact = {}, std::optional<IsoTime> notifiedAt = {},
                         qint64 headcount = 1, bool received = false, std::optional<IsoTime> receivedAt = {},
                         QString feedback = {});

    const QString &name() const { return m_name; }
    const QString &contact() const { return m_contact; }
    const std::optional<IsoTime> &notifiedAt() const { return m_notifiedAt; }
    // Number of people notified at the unit.
    qint64 headcount() const { return m_headcount; }
    // The unit confirmed receipt.
    bool received() const { return m_received; }
    const std::optional<IsoTime> &receivedAt() const { return m_receivedAt; }
    const QString &feedback() const { return m_feedback; }

    PartnerUnit copyWith(const Changes &changes) const;

    // Nothing when "headcount" is present and not a number; otherwise never fails.
    static std::optional<PartnerUnit> fromJson(const OrderedJson &object);
    // The seven keys in field order, absent dates as "".
    OrderedJson toJson() const;

    // A JSON array of unit objects or bare names (a non-empty text is a unit of that name;
    // numbers, null and empty texts are skipped). Text that is not a JSON array, or one
    // malformed unit object, gives an empty list.
    static QList<PartnerUnit> listFromJson(const QString &text);
    // Compact JSON text of all units in list order.
    static QString listToJson(const QList<PartnerUnit> &units);

    friend bool operator==(const PartnerUnit &, const PartnerUnit &) = default;

private:
    QString m_name;
    QString m_contact;
    std::optional<IsoTime> m_notifiedAt;
    qint64 m_headcount = 1;
    bool m_received = false;
    std::optional<IsoTime> m_receivedAt;
    QString m_feedback;
};
