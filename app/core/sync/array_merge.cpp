#include "core/sync/array_merge.h"

#include "core/platform/json_text.h"
#include "core/utils/iso_time.h"

#include <QHash>

#include <utility>

#include <vector>

namespace {

// Keeps in `kept`, the version of a record that a merge keeps, what the other version holds of
// the fields that no edit stamps (an attachment's upload address, open count and last open
// time; other records have none of them): a non-empty address, the larger count, the later
// time. Whichever version wins, an upload or an open made on either side is not lost.
void carryUnstampedFields(OrderedJson &kept, const OrderedJson &other)
{
    const OrderedJson *address = JsonText::member(other, "remoteUrl");
    if (address && address->is_string() && !address->get_ref<const std::string &>().empty()) {
        const OrderedJson *own = JsonText::member(kept, "remoteUrl");
        if (!own || !own->is_string() || own->get_ref<const std::string &>().empty())
            kept["remoteUrl"] = *address;
    }
    const OrderedJson *opens = JsonText::member(other, "opens");
    if (opens && opens->is_number_integer()) {
        const OrderedJson *own = JsonText::member(kept, "opens");
        if (!own || !own->is_number() || own->get<qint64>() < opens->get<qint64>())
            kept["opens"] = *opens;
    }
    // The times' text sorts in time order; an empty text is no open.
    const OrderedJson *lastOpen = JsonText::member(other, "lastOpenAt");
    if (lastOpen && lastOpen->is_string() && !lastOpen->get_ref<const std::string &>().empty()) {
        const OrderedJson *own = JsonText::member(kept, "lastOpenAt");
        if (!own || !own->is_string() || own->get_ref<const std::string &>() < lastOpen->get_ref<const std::string &>())
            kept["lastOpenAt"] = *lastOpen;
    }
}

// The stored records by id text, in the order their ids first appeared.
class RecordsById
{
public:
    void put(const OrderedJson &record, bool fromRemote)
    {
        const QString id = idOf(record);
        const auto found = m_positions.constFind(id);
        if (found == m_positions.cend()) {
            m_positions.insert(id, m_records.size());
            m_records.push_back(record);
            return;
        }
        OrderedJson &stored = m_records[*found];
        const QString newTime = timeOf(record);
        const QString storedTime = timeOf(stored);
        const bool remoteWithoutTime = fromRemote && (newTime.isEmpty() || storedTime.isEmpty());
        const bool later = !newTime.isEmpty() && !storedTime.isEmpty() && newTime > storedTime;
        if (remoteWithoutTime || later) {
            OrderedJson replaced = std::exchange(stored, record);
            carryUnstampedFields(stored, replaced);
        } else {
            carryUnstampedFields(stored, record);
        }
    }

    std::vector<OrderedJson> &records() { return m_records; }

    static bool hasId(const OrderedJson &element)
    {
        const OrderedJson *id = JsonText::member(element, "id");
        return id != nullptr && !id->is_null();
    }

private:
    static QString idOf(const OrderedJson &record) { return JsonText::textFormOf(record, "id"); }
    static QString timeOf(const OrderedJson &record) { return JsonText::textFormOf(record, "updatedAt"); }

    std::vector<OrderedJson> m_records;
    QHash<QString, size_t> m_positions;
};

}  // namespace

QString mergeArrayValues(const QString &local, const QString &remote)
{
    try {
        const std::optional<OrderedJson> localArray = JsonText::parse(local);
        const std::optional<OrderedJson> remoteArray = JsonText::parse(remote);
        if (!localArray || !localArray->is_array() || !remoteArray || !remoteArray->is_array())
            return local;
        if (localArray->empty())
            return remote;
        if (remoteArray->empty())
            return local;
        for (const OrderedJson &element : *localArray) {
            if (!element.is_object() || !RecordsById::hasId(element))
                return local;
        }

        RecordsById records;
        for (const OrderedJson &element : *localArray)
            records.put(element, false);
        std::vector<OrderedJson> setAside;
        for (const OrderedJson &element : *remoteArray) {
            if (element.is_object() && RecordsById::hasId(element))
                records.put(element, true);
            else
                setAside.push_back(element);
        }

        OrderedJson merged = OrderedJson::array();
        for (OrderedJson &record : records.records())
            merged.push_back(std::move(record));
        for (OrderedJson &element : setAside)
            merged.push_back(std::move(element));
        return JsonText::dump(merged);
    } catch (...) {
        return local;
    }
}

namespace {

// The whole second of a record's updatedAt, in microseconds; nothing when it has none.
std::optional<qint64> wholeSecondOf(const OrderedJson &record)
{
    const std::optional<IsoTime> time = parseIsoTime(JsonText::textFormOf(record, "updatedAt"));
    if (!time)
        return std::nullopt;
    const qint64 micros = time->toEpochMicros();
    return micros - ((micros % 1'000'000) + 1'000'000) % 1'000'000;
}

// Whether `other` lacks or holds otherwise a field of `own` that edits stamp (all but the
// upload address, open count and last open time).
bool differsInStampedFields(const OrderedJson &own, const OrderedJson &other)
{
    for (auto field = own.begin(); field != own.end(); ++field) {
        if (field.key() == "remoteUrl" || field.key() == "opens" || field.key() == "lastOpenAt")
            continue;
        const OrderedJson *there = JsonText::member(other, field.key().c_str());
        if (!there || *there != field.value())
            return true;
    }
    return false;
}

}  // namespace

QString keepUnchangedServerRecords(const QString &local, const QString &remote, bool *tookOther)
{
    const std::optional<OrderedJson> localArray = JsonText::parse(local);
    const std::optional<OrderedJson> remoteArray = JsonText::parse(remote);
    if (!localArray || !localArray->is_array() || !remoteArray || !remoteArray->is_array())
        return local;
    QHash<QString, const OrderedJson *> remoteById;
    for (const OrderedJson &element : *remoteArray) {
        if (element.is_object() && RecordsById::hasId(element))
            remoteById.insert(JsonText::textFormOf(element, "id"), &element);
    }
    OrderedJson result = *localArray;
    bool replaced = false;
    for (OrderedJson &element : result) {
        if (!element.is_object() || !RecordsById::hasId(element))
            continue;
        const auto found = remoteById.constFind(JsonText::textFormOf(element, "id"));
        if (found == remoteById.cend() || **found == element)
            continue;
        const std::optional<qint64> mine = wholeSecondOf(element);
        if (mine && mine == wholeSecondOf(**found)) {
            // An upload or an open made here since moved no time: it stays.
            OrderedJson own = std::exchange(element, **found);
            carryUnstampedFields(element, own);
            replaced = true;
            if (tookOther && !*tookOther)
                *tookOther = differsInStampedFields(own, element);
        }
    }
    return replaced ? JsonText::dump(result) : local;
}
