#pragma once

#include "core/platform/ordered_json.h"

#include <QList>
#include <QString>

#include <optional>

// One file shared into the application and staged in the share-in folder, waiting to be
// attached to a task, taken into the cabinet or deleted. Stored, oldest first, as the JSON
// array in the preference "share_in.items.v1".
struct ShareInItem
{
    QString id;
    QString name;           // the file name to show and to attach under
    QString path;           // the staged copy
    QString mime;           // as the sending side gave it, or empty
    qint64 size = 0;        // bytes of the copy
    qint64 receivedAt = 0;  // staging time, milliseconds since the epoch

    // Keys "id", "name", "path", "mime", "size", "receivedAt" in that order.
    OrderedJson toJson() const;
    // Nothing unless the value is an object whose "id", "name" and "path" are non-empty
    // strings; "mime" is taken when a string, "size" and "receivedAt" when numbers (else 0).
    static std::optional<ShareInItem> fromJson(const OrderedJson &value);

    // The stored array; items that cannot be read are dropped, and text that is not a JSON
    // array gives an empty list.
    static QList<ShareInItem> listFromJson(const QString &text);
    static QString listToJson(const QList<ShareInItem> &items);

    friend bool operator==(const ShareInItem &, const ShareInItem &) = default;
};
