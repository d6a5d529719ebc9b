#pragma once

#include "core/platform/ordered_json.h"

#include <QString>
#include <QStringList>

#include <optional>

// One agent key as the service lists it. The service keeps only a hash of the key itself.
struct AgentKeyInfo
{
    qint64 id = 0;
    QString name;
    // The work categories whose unfinished tasks the key may read and write.
    QStringList categories;
    // Epoch milliseconds of the last use; nothing when never used.
    std::optional<qint64> lastUsedAt;

    // Reads {"id", "name", "categories", "lastUsedAt", "createdAt"}: the id a number
    // (truncated; absent or null gives 0), the name the text form of its value, the
    // categories the text entries of a list (anything else gives none), lastUsedAt a number
    // or absent/null. Gives nothing when the value is not an object, or the id, lastUsedAt or
    // createdAt (which is not kept) has another type.
    static std::optional<AgentKeyInfo> fromJson(const OrderedJson &json);

    bool operator==(const AgentKeyInfo &) const = default;
};

// A key just created: its listing and the key itself, which the service hands out this once.
// The plain key is a secret: show it for copying, never log or store it.
struct AgentKeyCreated
{
    AgentKeyInfo key;
    // Empty when the service sent none.
    QString plain;
};
