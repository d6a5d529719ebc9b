#pragma once

#include "core/platform/ordered_json.h"

#include <QString>
#include <QStringList>

class SqlConnection;

// Records this device made before its first push to an account stay apart from the account's
// records. Ids stored before ids took the clock and a tag are 1, 2, 3... on every device (an
// upgraded database, a guest's data): a record of this device and another record of the
// account can hold one id, and merged by id one of the two would be lost everywhere. So until
// the device's records of a document have been in step with the account once (a pull found the
// account holding them all), a record of this device whose id the account's document holds for
// another record (one created at another time) takes a new id by the device's rule, and what
// links to it moves with it: the attachments of a task or module record, a task's logs and its
// stages, and an attachment's place in the stages. A removal of this device that was waiting
// when the device first met the account's document, of an id that document holds, removed a
// record the account never had: it goes, so that it takes nothing of the account's.
//
// Where each document stands for an account is kept in the app_settings row
// "sync_ids_apart_" + the bookkeeping namespace.
namespace KeepApart {

QString rowKeyOf(const QString &syncNamespace);

// Whether this device holds records of the array document with ids from before the id scheme;
// inside the caller's job.
bool holdsOldIdsIn(SqlConnection &connection, const QString &key);
// Whether the device's records of the array document have yet to be in step with the account
// once; inside the caller's job.
bool uncheckedIn(SqlConnection &connection, const QString &syncNamespace, const QString &key);
// They have been: a pull found the account's document holding all of them. (A push that went
// through is not enough: another device's post made from an older copy may have replaced it.)
void noteCheckedIn(SqlConnection &connection, const QString &syncNamespace, const QStringList &keys);

// Moves this device's records that the account's array document (`records`, parsed) holds the
// ids of for other records to new ids, inside the caller's job and in one transaction. Of a
// document that has been in step, only records with ids from before the id scheme that the
// account holds another record under (created at another time, its version not this one's)
// move: such a record can come to the device later, by an import. Gives how many records moved.
int moveApartIn(SqlConnection &connection, const QString &syncNamespace, const QString &key,
                const OrderedJson &records);

}  // namespace KeepApart
