#pragma once

// Helpers of the tests that write and read files.

#include "core/platform/native_path.h"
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

#include <fcntl.h>
#include <unistd.h>

// The whole content of a file; empty when it cannot be read.
inline QByteArray contentOf(const QString &path)
{
    return testFileContent(path);
}

// Writes a new file whose path is given as the system's own bytes (a name that is not UTF-8,
// which QFile cannot reach), and gives the path as native text (see NativePath).
inline QString writeFileOfBytePath(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    EXPECT_GE(fd, 0) << path.toStdString();
    if (fd >= 0) {
        EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }
    return NativePath::fromBytes(path);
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
