/*
 * Holds one checklist entry, its JSON form and the edits on whole lists. Stored text enters
 * through listFromJson and leaves through listToJson, and both use hasText to drop blank entries.
 * The edits toggle, rename, attachImage and detachImages share mapEntry, which rebuilds the list
 * in the same order with the matching entries changed; reorder works on positions instead. Callers
 * have to keep and store the returned list, because the input stays as it was.
 */
#include "core/models/checklist_item.h"

#include "core/models/json_fields.h"
#include "core/platform/clock.h"

#include <QRandomGenerator>

#include <algorithm>
#include <utility>

namespace {

// The largest random value, 16777215, is below 36^5 = 60466176 and so fits in five digits. A
// higher bound than 36^5 would make ids of varying length.
constexpr quint32 kRandomIdBound = 16'777'216;  // 2^24: five base-36 digits

// Applies `change` to every entry with the id and copies the others.
template<class Change>
QList<ChecklistItem> mapEntry(const QList<ChecklistItem> &items, const QString &id, Change change)
{
    QList<ChecklistItem> out;
    out.reserve(items.size());
    // There is no stop at the first match, so entries that share an id are all changed. An unknown
    // id gives an equal copy of the list.
    for (const ChecklistItem &item : items)
        out.append(item.id() == id ? change(item) : item);
    return out;
}

// Only the test trims: an entry that passes keeps the blanks around its text.
bool hasText(const ChecklistItem &item)
{
    return !item.text().trimmed().isEmpty();
}

}  // namespace

ChecklistItem::ChecklistItem(QString id, QString text, bool done, std::optional<IsoTime> doneAt, QList<qint64> attIds,
                             std::optional<QString> stage)
    : m_id(std::move(id)), m_text(std::move(text)), m_done(done), m_doneAt(std::move(doneAt)),
      m_attIds(std::move(attIds)), m_stage(std::move(stage))
{
}

QString ChecklistItem::newId(const Clock &clock)
{
    // The random part separates ids made within the same microsecond. It is padded with zeros to
    // five digits, so 35 becomes "0000z".
    const quint32 random = QRandomGenerator::global()->bounded(kRandomIdBound);
    return QLatin1Char('c') + QString::number(clock.nowMicros(), 36)
           + QStringLiteral("%1").arg(random, 5, 36, QLatin1Char('0'));
}

// Lenient reading: members that are missing or of another kind fall back to empty values, and only
// a JSON true counts as done. The done flag and doneAt are read independently and not matched
// against each other.
ChecklistItem ChecklistItem::fromJson(const OrderedJson &object)
{
    using namespace JsonFields;
    QList<qint64> attIds;
    if (const OrderedJson *ids = member(object, "attIds"); ids != nullptr && ids->is_array()) {
        for (const OrderedJson &element : *ids) {
            // Elements that are not numbers are skipped, so [3, "4", 5.9] gives the ids 3 and 5.
            if (const auto value = truncatedInteger(element))
                attIds.append(*value);
        }
    }
    std::optional<QString> stage;
    // A blank stage counts as absent, but any other is kept with its surrounding blanks, since it
    // is compared as an id.
    if (const QString stageText = asText(member(object, "stage")); !stageText.trimmed().isEmpty())
        stage = stageText;
    return ChecklistItem(asText(member(object, "id")), asText(member(object, "text")), isTrue(member(object, "done")),
                         isoTime(member(object, "doneAt")), std::move(attIds), std::move(stage));
}

OrderedJson ChecklistItem::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["id"] = JsonText::string(m_id);
    json["text"] = JsonText::string(m_text);
    json["done"] = m_done;
    json["doneAt"] = JsonText::string(isoLocalTextOrEmpty(m_doneAt));
    if (!m_attIds.isEmpty()) {
        OrderedJson ids = OrderedJson::array();
        for (qint64 id : m_attIds)
            ids.push_back(id);
        json["attIds"] = std::move(ids);
    }
    if (m_stage && !m_stage->isEmpty())
        json["stage"] = JsonText::string(*m_stage);
    return json;
}

QList<ChecklistItem> ChecklistItem::listFromJson(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return {};
    const std::optional<OrderedJson> parsed = JsonText::parse(*text);
    if (!parsed || !parsed->is_array())
        return {};
    QList<ChecklistItem> items;
    for (const OrderedJson &element : *parsed) {
        if (!element.is_object())
            continue;
        ChecklistItem item = fromJson(element);
        if (hasText(item))
            items.append(std::move(item));
    }
    return items;
}

QString ChecklistItem::listToJson(const QList<ChecklistItem> &items)
{
    OrderedJson array = OrderedJson::array();
    for (const ChecklistItem &item : items) {
        if (hasText(item))
            array.push_back(item.toJson());
    }
    return JsonText::dump(array);
}

std::optional<ChecklistSummary> ChecklistItem::summary(const QList<ChecklistItem> &items)
{
    // An empty list has no summary, so a ChecklistSummary made here has a total of at least 1.
    // Blank entries are counted as well, because hasText is not applied.
    if (items.isEmpty())
        return std::nullopt;
    const auto done = std::count_if(items.begin(), items.end(), [](const ChecklistItem &item) { return item.done(); });
    return ChecklistSummary{int(done), int(items.size())};
}

QList<ChecklistItem> ChecklistItem::toggle(const QList<ChecklistItem> &items, const QString &id, const IsoTime &time)
{
    return mapEntry(items, id, [&](ChecklistItem item) {
        item.m_done = !item.m_done;
        // Tests the flag after it was flipped: an entry that has just become done takes the time,
        // one that was reopened loses it.
        item.m_doneAt = item.m_done ? std::optional<IsoTime>(time) : std::nullopt;
        return item;
    });
}

QList<ChecklistItem> ChecklistItem::rename(const QList<ChecklistItem> &items, const QString &id, const QString &newText)
{
    const QString trimmed = newText.trimmed();
    if (trimmed.isEmpty())
        return items;
    return mapEntry(items, id, [&](ChecklistItem item) {
        item.m_text = trimmed;
        return item;
    });
}

QList<ChecklistItem> ChecklistItem::attachImage(const QList<ChecklistItem> &items, const QString &id,
                                                qint64 attachmentId)
{
    return mapEntry(items, id, [&](ChecklistItem item) {
        if (!item.m_attIds.contains(attachmentId))
            item.m_attIds.append(attachmentId);
        return item;
    });
}

QList<ChecklistItem> ChecklistItem::detachImages(const QList<ChecklistItem> &items, const QString &id,
                                                 const QList<qint64> &attachmentIds)
{
    if (attachmentIds.isEmpty())
        return items;
    return mapEntry(items, id, [&](ChecklistItem item) {
        item.m_attIds.removeIf([&](qint64 attId) { return attachmentIds.contains(attId); });
        return item;
    });
}

QList<ChecklistItem> ChecklistItem::reorder(const QList<ChecklistItem> &items, int from, int to,
                                            const std::optional<QStringList> &visibleIds)
{
    // Slots: positions of the shown entries, ascending.
    QList<qsizetype> slotPositions;
    // With entries A B C D and A, C, D shown, the slots are 0, 2, 3. The indexes from and to count
    // within these slots, not within the whole list.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!visibleIds || visibleIds->contains(items[i].id()))
            slotPositions.append(i);
    }
    if (from < 0 || from >= slotPositions.size())
        return items;

    QList<qsizetype> arranged = slotPositions;
    const qsizetype moved = arranged.takeAt(from);
    // The range of `to` is that of the list after removal, so its size means "at the end". Moving
    // from 0 to 2 in the example turns 0, 2, 3 into 2, 3, 0.
    arranged.insert(std::clamp<qsizetype>(to, 0, arranged.size()), moved);

    QList<ChecklistItem> out = items;
    // Reads from the untouched input while writing to the copy, so no entry is overwritten before
    // it is moved. The example ends as C B D A, with the hidden B still in slot 1.
    for (qsizetype k = 0; k < slotPositions.size(); ++k)
        out[slotPositions[k]] = items[arranged[k]];
    return out;
}
