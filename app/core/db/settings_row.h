#pragma once

#include "core/db/sql_connection.h"

#include <QString>

#include <optional>

// Reading and writing one app_settings row inside a database job, through the table's
// description (so watchers of the row wake after the commit).

// The row's value; nothing when no row has the key.
std::optional<QString> readSettingValue(SqlConnection &c, const QString &key);
// Inserts the row, or replaces its value when the key exists.
void writeSettingValue(SqlConnection &c, const QString &key, const QString &value);
