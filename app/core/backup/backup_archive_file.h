#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <array>

// An archive file opened for reading at any position, for the ZIP reader. Reading an archive
// of many small entries jumps between the central directory at its end and each entry's
// header and bytes: a plain file drops its buffer at every seek and fills it again, several
// times for each entry. This keeps two windows of the file, one where the reader last jumped
// from and one where it jumped to, so the directory and the entries, both read front to back,
// are each read from the disk in large slices. Memory stays at the two windows.
class BackupArchiveFile : public QIODevice
{
public:
    explicit BackupArchiveFile(const QString &path);
    ~BackupArchiveFile() override;

    // Opens the file; only reading is allowed.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

    // Reads up to n bytes at offset into out (the device's position stays); the number read,
    // or -1 when the file cannot be read. A large read goes straight into out.
    qint64 readAt(qint64 offset, char *out, qint64 n);

    static constexpr qint64 kWindowBytes = 256 * 1024;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    struct Window
    {
        QByteArray bytes;
        qint64 start = 0;
        qint64 size = 0;
        bool holds(qint64 offset) const { return offset >= start && offset < start + size; }
    };

    // The window holding offset, filled from the file when neither does; nullptr when the
    // file cannot be read there (or offset is at its end).
    Window *windowAt(qint64 offset);
    bool held(qint64 offset) const;
    qint64 readFile(qint64 offset, char *out, qint64 n);

    QFile m_file;
    qint64 m_size = 0;
    std::array<Window, 2> m_windows;
    // The window used last; the other is refilled on a miss.
    int m_recent = 0;
};
