#pragma once

#include <QSet>
#include <QString>

#include <optional>

// The demonstration rows a guest started with ("seed_rows_v1" in app_settings): the ids of
// the demo tasks, task logs and module records, so that screens can mark them and the sync
// engine can drop them before an account's first push.
struct SeedRowIds
{
    static inline const QString settingKey = QStringLiteral("seed_rows_v1");

    QSet<qint64> tasks;
    QSet<qint64> logs;
    QSet<qint64> modules;

    // The marker of the text {"tasks": [...], "logs": [...], "modules": [...]}; numbers are
    // taken as whole numbers, other entries skipped, a missing or non-list key gives an empty
    // set. Nothing when the text is not a JSON object.
    static std::optional<SeedRowIds> fromJson(const QString &text);

    bool operator==(const SeedRowIds &) const = default;
};
