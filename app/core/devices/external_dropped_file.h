#pragma once

#include "core/files/external_file_rules.h"

#include <QByteArray>
#include <QString>

// A file that reached the application from outside (dropped on the window, or a shared-in
// copy): its name, one file-name component without any folder, and its content. A file
// whose type or size was refused before it was read carries its size but no bytes, so that
// a huge file never enters memory; `size` is what the size limit is judged by. A file in the
// system's trees carries only its name.
struct ExternalDroppedFile
{
    QString name;
    QByteArray bytes;
    qint64 size = 0;
    bool read = true;
    // In /proc, /sys or /dev, or a link into them: the state of the system, never read.
    bool systemFile = false;
    // A program by what it is (its first bytes), whatever it is named: never read whole.
    bool isProgram = false;

    ExternalDroppedFile(QString fileName, QByteArray content)
        : name(std::move(fileName)), bytes(std::move(content)), size(bytes.size())
    {
    }

    // A file kept out before its bytes were read.
    static ExternalDroppedFile unread(QString fileName, qint64 fileSize)
    {
        ExternalDroppedFile file(std::move(fileName), {});
        file.size = fileSize;
        file.read = false;
        return file;
    }

    // A program by what it is (see looksLikeProgram), kept out unread.
    static ExternalDroppedFile program(QString fileName, qint64 fileSize)
    {
        ExternalDroppedFile file = unread(std::move(fileName), fileSize);
        file.isProgram = true;
        return file;
    }

    // Whether the file is kept out for its type: its name is refused (externalFileAllowed), it
    // is a program by what it is, or its bytes begin as a program's.
    bool refusedType() const { return isProgram || !externalFileAllowed(name) || (read && looksLikeProgram(bytes)); }

    // A file that lies in the system's trees (see inSystemTree), kept out unread.
    static ExternalDroppedFile inSystemTree(QString fileName)
    {
        ExternalDroppedFile file = unread(std::move(fileName), 0);
        file.systemFile = true;
        return file;
    }

    friend bool operator==(const ExternalDroppedFile &, const ExternalDroppedFile &) = default;
};
