#pragma once

#include "core/db/stream.h"

#include <QFuture>
#include <QString>

#include <optional>

class AppDatabase;
class SqlConnection;

// The app_settings rows the sync engine reads and writes directly: the synchronised
// documents ("sync_kv_" + document key) that have no data-access call of their own.

// Inserts the row or replaces its value, inside the caller's job.
void upsertSettingRow(SqlConnection &connection, const QString &key, const QString &value);

// The row's value, or nothing when the row is absent.
QFuture<std::optional<QString>> readSettingRow(AppDatabase &db, const QString &key);
// Inserts the row, or replaces its value when the key exists; watchers of app_settings wake.
QFuture<void> writeSettingRow(AppDatabase &db, const QString &key, const QString &value);
// The row's value (nothing while absent), again after every change of app_settings.
Stream<std::optional<QString>> watchSettingRow(AppDatabase &db, const QString &key);
