#pragma once

#include <QHash>
#include <QString>

class SqlConnection;

// Stamps of this device's own changes to the data that other devices share: the tasks, the
// module records of each module, the attachments and each "sync_kv_" settings row. A
// transaction that writes to one of them gives its data set a new random stamp in the table
// "local_changes", written once, at its first write to that data set (by the connection for
// the tables that are one data set each, SQLite triggers of the connection for the others),
// so that a committed change is never without its stamp, whatever ends the
// program afterwards, and a transaction of ten thousand rows costs one stamp. Writes
// under a SqlConnection::RemoteWriteScope leave the stamps alone. Whoever sends the data
// elsewhere notes the stamp it read with it; a stamp that differs from the one noted means
// changes that have not been sent.
namespace LocalChanges {

// Sets up the connection's stamping (it lives as long as the connection); after the schema
// is in place.
void install(SqlConnection &connection);

// Every data set's current stamp by name; a data set never changed here has none.
QHash<QString, QString> stamps(SqlConnection &connection);

// The names of the data sets.
QString tasks();
QString attachments();
// The records of one module, by the module's stored name ("meeting").
QString moduleItems(const QString &moduleName);
// A "sync_kv_" settings row, by its row key.
QString settingsRow(const QString &rowKey);

}  // namespace LocalChanges
