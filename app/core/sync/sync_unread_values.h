#pragma once

#include <QString>

// This device's copy of an array document (key: tasks, a module document or attachments) in
// which every record that this device changed keeps what the server's record of the same id
// holds and this version could not read: a status, priority or source this version does not
// name ("status":"paused", which it read as in progress) goes back as the server has it
// unless the device set that value itself, and fields this version does not know are kept
// after its own fields, in the server's order. Records the server does not hold, and texts
// that are not JSON arrays, come back as they are.
QString keepUnreadServerValues(const QString &key, const QString &local, const QString &remote);
