#pragma once

#include <QByteArray>
#include <QString>

// Checked file-system writes for the files the application hands out. Failures throw a
// DeviceError with a ready-to-show message.

// Creates the folder with any missing parents.
void ensureFolder(const QString &path);

// Writes the bytes to the path atomically: the old file, if any, is replaced only once the
// new content is complete on disk.
void writeFileReplacing(const QString &path, const QByteArray &bytes);
