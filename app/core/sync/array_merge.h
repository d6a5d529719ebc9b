#pragma once

#include <QString>

// Merges this device's copy of an array document with the server's, record by record, so
// that two devices that changed different records of one array keep both changes.
// Records are matched by the text form of their id (12 and "12" are one record); of two
// records with one id the later `updatedAt` (compared as text) wins, and a remote record
// wins when either side has no time. Local ids keep their order, ids only the remote has
// follow in remote order, then the remote elements that are not records. When either text
// is not a JSON array, or some local element is not a record with an id, local comes back
// unchanged; an empty local gives remote exactly as it is, an empty remote gives local.
QString mergeArrayValues(const QString &local, const QString &remote);
