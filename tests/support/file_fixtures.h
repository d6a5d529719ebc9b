#pragma once

// Helpers of the tests that write and read files.

#include "support/test_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// The whole content of a file; empty when it cannot be read.
inline QByteArray contentOf(const QString &path)
{
    return testFileContent(path);
}

// Writes a file, creating its folder.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A plain picture of the size, encoded in the format ("PNG", "JPG").
inline QByteArray pictureBytes(QSize size, const char *format = "PNG", QColor color = Qt::darkCyan)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// File names that try to leave their folder or to break the file system.
inline QStringList hostileNames()
{
    return {
        QStringLiteral("../../etc/passwd"),
        QStringLiteral("a/b"),
        QStringLiteral("a\\b.png"),
        QStringLiteral(".."),
        QStringLiteral("."),
        QStringLiteral("..."),
        QStringLiteral(". . ."),
        QStringLiteral("con\n"),
        QStringLiteral("NUL.png"),
        QStringLiteral("x\x01y\ty.png"),
        QStringLiteral("/abs/path.png"),
        QStringLiteral(""),
        QString(300, QChar(0x957F)) + QStringLiteral(".png"),
        QString(400, QLatin1Char('x')),
        QStringLiteral("..\\..\\windows\\win.ini"),
    };
}
