#pragma once

#include "core/db/app_database.h"

#include <QFuture>
#include <QSet>
#include <QString>

#include <stdexcept>

// Demonstration rows: tasks, their log entries and module records written to show a new user
// what the application looks like, listed in the app_settings row "seed_rows_v1" as
// {"tasks":[ids],"logs":[ids],"modules":[ids]}. They must never reach a real account.

// Raised when the marker value is not a JSON object; what() is the ready-to-show text.
class SeedMarkerFormatError : public std::runtime_error
{
public:
    SeedMarkerFormatError();
};

struct SeedRowIds
{
    QSet<qint64> tasks;
    QSet<qint64> logs;
    QSet<qint64> modules;

    // Each key's numeric elements (truncated); a key that is not an array gives the empty
    // set. Throws SeedMarkerFormatError when the text is not a JSON object.
    static SeedRowIds fromJson(const QString &text);

    bool operator==(const SeedRowIds &) const = default;
};

// The marker row's key.
inline constexpr const char *kSeedRowsKey = "seed_rows_v1";

// When the database holds nothing but the demonstration rows (every task, log and module id
// listed, no attachment at all), deletes them and the marker in one transaction, without
// tombstones, and gives true. Otherwise deletes only the marker (when there is one) and
// gives false. The check and the deletion run as one job, so no write lands in between.
QFuture<bool> purgeSeedRowsIfUntouched(AppDatabase &db);
