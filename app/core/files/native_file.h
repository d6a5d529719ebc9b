#pragma once

#include <QString>

class QFile;

// What is at a path given as native text (see NativePath), looked at through the system's own
// bytes of the name, so that a name that is not UTF-8 is found as well. Links are followed to
// their end.
struct NativeFileFacts
{
    bool exists = false;  // something is there, links followed (a link that leads nowhere: false)
    bool isLink = false;  // the path itself is a link
    bool isDir = false;
    bool isFile = false;  // a regular file
    qint64 size = 0;
    QString canonical;  // with every link resolved, as native text; empty when nothing is there
};

// Blocking.
NativeFileFacts nativeFileFacts(const QString &path);

// Opens the file at the native path for reading only; false when it cannot be opened.
bool openNativeForReading(QFile &file, const QString &path);
