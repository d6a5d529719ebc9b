#pragma once

#include "core/platform/ordered_json.h"
#include "core/utils/iso_time.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Clock;

// Done and total entries of a non-empty checklist.
struct ChecklistSummary
{
    int done = 0;
    int total = 0;
    friend bool operator==(const ChecklistSummary &, const ChecklistSummary &) = default;
};

// One checklist entry of a task, stored as a JSON array in tasks.checklist and in the stages
// document. Immutable: the list operations return new lists and never change their input.
class ChecklistItem
{
public:
    ChecklistItem(QString id, QString text, bool done = false, std::optional<IsoTime> doneAt = {},
                  QList<qint64> attIds = {}, std::optional<QString> stage = {});

    const QString &id() const { return m_id; }
    const QString &text() const { return m_text; }
    bool done() const { return m_done; }
    const std::optional<IsoTime> &doneAt() const { return m_doneAt; }
    // Ids of the attachment rows (photos) linked to the entry, in order of linking.
    const QList<qint64> &attIds() const { return m_attIds; }
    // Id of the stage of a multi-stage task that the entry belongs to.
    const std::optional<QString> &stage() const { return m_stage; }

    // "c", the clock's microseconds in base 36, and five random base-36 digits.
    static QString newId(const Clock &clock);

    static ChecklistItem fromJson(const OrderedJson &object);
    // Keys "id", "text", "done", "doneAt" ("" for none), then "attIds" when not empty and
    // "stage" when present and not empty.
    OrderedJson toJson() const;

    // Absent, empty or malformed text gives an empty list; entries whose trimmed text is empty
    // are dropped.
    static QList<ChecklistItem> listFromJson(const std::optional<QString> &text);
    // Compact JSON text of the entries, leaving out those whose trimmed text is empty.
    static QString listToJson(const QList<ChecklistItem> &items);

    // Nothing for an empty list.
    static std::optional<ChecklistSummary> summary(const QList<ChecklistItem> &items);

    // Each of these works on the entries with the given id and copies every other entry.
    // Done becomes not done (and loses doneAt); not done becomes done at `time`.
    static QList<ChecklistItem> toggle(const QList<ChecklistItem> &items, const QString &id, const IsoTime &time);
    // The trimmed text replaces the entry's text; a blank text changes nothing.
    static QList<ChecklistItem> rename(const QList<ChecklistItem> &items, const QString &id, const QString &newText);
    // Appends the attachment id unless the entry already holds it.
    static QList<ChecklistItem> attachImage(const QList<ChecklistItem> &items, const QString &id, qint64 attachmentId);
    // Removes every one of the attachment ids from the entry.
    static QList<ChecklistItem> detachImages(const QList<ChecklistItem> &items, const QString &id,
                                             const QList<qint64> &attachmentIds);
    // Moves one entry among the entries a screen shows (those whose id is in `visibleIds`, or
    // all entries when none are given) from index `from` to index `to` of that shown sequence;
    // every other entry keeps its slot. An invalid `from` leaves the list unchanged; `to` is
    // clamped.
    static QList<ChecklistItem> reorder(const QList<ChecklistItem> &items, int from, int to,
                                        const std::optional<QStringList> &visibleIds = std::nullopt);

    friend bool operator==(const ChecklistItem &, const ChecklistItem &) = default;

private:
    QString m_id;
    QString m_text;
    bool m_done = false;
    std::optional<IsoTime> m_doneAt;
    QList<qint64> m_attIds;
    std::optional<QString> m_stage;
};
