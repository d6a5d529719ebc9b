#pragma once

#include <QString>

// Merges this device's copy of an array document with the server's, record by record, so
// that two devices that changed different records of one array keep both changes.
// Records are matched by the text form of their id (12 and "12" are one record); of two
// records with one id the later `updatedAt` (compared as text) wins, and a remote record
// wins when either side has no time; the winner keeps the non-empty upload address, the
// larger open count and the later last-open time of both (an upload or an open moves no
// update time). Local ids keep their order, ids only the remote has
// follow in remote order, then the remote elements that are not records. When either text
// is not a JSON array, or some local element is not a record with an id, local comes back
// unchanged; an empty local gives remote exactly as it is, an empty remote gives local.
QString mergeArrayValues(const QString &local, const QString &remote);

// This device's copy of an array document in which each record that this device has not
// changed since it came from the service is replaced by the server's own record, exactly as
// the service holds it, so values and fields this version does not know ("status":"archived",
// a field of a later version) go back unchanged instead of as this version read them. A
// record counts as unchanged here when the server holds a record of the same id whose
// updatedAt is the same moment, to the whole second the device stores (every local edit moves
// it); the device's upload address, open count and last-open time stay where they are news to
// the server's record, as mergeArrayValues keeps them. When either text is not a JSON array,
// local comes back unchanged. `tookOther`, when given, is set when a record so replaced was a
// version of its own made in the same second (two devices' edits), which the device then
// holds no more than the service does.
QString keepUnchangedServerRecords(const QString &local, const QString &remote, bool *tookOther = nullptr);
