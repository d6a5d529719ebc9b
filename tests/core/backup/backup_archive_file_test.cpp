#include "core/backup/backup_archive_file.h"
#include "support/temp_home.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A file of distinct bytes (no two windows alike), a few windows and an odd tail long.
QByteArray patternedBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 251) & 0xff);
    return bytes;
}

QString written(const TempHome &home, const QByteArray &bytes)
{
    QFile file(home.filePath(QStringLiteral("archive.bin")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

}  // namespace

// The reader of an archive jumps between its end and its middle; every read, wherever it
// falls against the windows (inside one, across the edge of one, longer than one, at the end),
// gives the file's own bytes.
TEST(BackupArchiveFileTest, readsAnywhereGiveTheFilesBytesWhereverTheyFallAgainstTheWindows)
{
    TempHome home;
    constexpr qint64 window = BackupArchiveFile::kWindowBytes;
    const QByteArray bytes = patternedBytes(5 * window + 777);
    const qint64 size = bytes.size();
    BackupArchiveFile file(written(home, bytes));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), size);

    struct Read
    {
        qint64 offset;
        qint64 length;
    };
    std::vector<Read> reads{
        {size - 22, 22},               // the end, as a directory walk starts
        {0, 30},                       // the first entry's header
        {size - 300, 46},              // back to the directory
        {30, 1000},                    // the first entry's bytes, in the window just filled
        {window - 10, 20},             // across the edge of the first window
        {size - 254, 254},             // the directory again, to its last byte
        {window + 5, 2 * window + 3},  // longer than a window
        {3 * window - 1, 2},           // one byte each side of an edge
        {100, 3 * window},             // from a window on past it
        {size - 5, 100},               // past the end: what there is
    };
    QRandomGenerator random(7);
    for (int i = 0; i < 200; ++i) {
        const qint64 offset = qint64(random.bounded(quint64(size)));
        reads.push_back({offset, qint64(random.bounded(quint64(window / 2))) + 1});
    }
    for (const Read &read : reads) {
        const qint64 expected = std::min(read.length, size - read.offset);
        QByteArray out(read.length, '\0');
        ASSERT_EQ(file.readAt(read.offset, out.data(), read.length), expected) << read.offset << "+" << read.length;
        EXPECT_TRUE(out.left(expected) == bytes.mid(read.offset, expected)) << read.offset << "+" << read.length;
    }

    // Through the device's own position, as the ZIP library reads it.
    ASSERT_TRUE(file.seek(window * 2 - 3));
    EXPECT_EQ(file.read(9), bytes.mid(window * 2 - 3, 9));
    EXPECT_EQ(file.pos(), window * 2 + 6);
    ASSERT_TRUE(file.seek(size - 4));
    EXPECT_EQ(file.read(100), bytes.right(4));
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(file.read(10), QByteArray());
}

TEST(BackupArchiveFileTest, onlyReadingIsAllowedAndAMissingFileDoesNotOpen)
{
    TempHome home;
    BackupArchiveFile file(written(home, "PK"));
    EXPECT_FALSE(file.open(QIODevice::ReadWrite));
    EXPECT_FALSE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    file.close();
    char byte = 0;
    EXPECT_EQ(file.readAt(0, &byte, 1), -1);

    BackupArchiveFile missing(home.filePath(QStringLiteral("missing.ombak")));
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
}
