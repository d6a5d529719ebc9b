#include "core/backup/backup_archive.h"

#include "core/backup/backup_archive_zip.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTemporaryFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

// Packing the archive: the document, its checksum and the attachment files.

namespace {

// Files whose formats are compressed already (pictures, PDF, Office files, archives, audio
// and video): deflating them costs most of an export's time and saves next to nothing, so
// they are stored as they are, which every ZIP reader handles.
bool storedAsIs(const QString &path)
{
    static const QSet<QString> compressed{
        QStringLiteral("jpg"),   QStringLiteral("jpeg"), QStringLiteral("png"),  QStringLiteral("gif"),
        QStringLiteral("webp"),  QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("avif"),
        QStringLiteral("pdf"),   QStringLiteral("docx"), QStringLiteral("xlsx"), QStringLiteral("pptx"),
        QStringLiteral("odt"),   QStringLiteral("ods"),  QStringLiteral("odp"),  QStringLiteral("ofd"),
        QStringLiteral("zip"),   QStringLiteral("rar"),  QStringLiteral("7z"),   QStringLiteral("gz"),
        QStringLiteral("tgz"),   QStringLiteral("bz2"),  QStringLiteral("xz"),   QStringLiteral("zst"),
        QStringLiteral("ombak"), QStringLiteral("mp3"),  QStringLiteral("m4a"),  QStringLiteral("aac"),
        QStringLiteral("ogg"),   QStringLiteral("opus"), QStringLiteral("amr"),  QStringLiteral("mp4"),
        QStringLiteral("mov"),   QStringLiteral("m4v"),  QStringLiteral("webm"), QStringLiteral("mkv"),
        QStringLiteral("3gp"),
    };
    const QString name = lastPathComponent(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 && compressed.contains(name.mid(dot + 1).toLower());
}

// What every entry of one archive shares: mode 0644 and the moment the archive's writing
// began (reading the clock and the time zone for each of thousands of entries costs more than
// a small file's bytes).
QuaZipNewInfo sharedEntryInfo()
{
    QuaZipNewInfo info{QString()};
    info.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    info.dateTime = QDateTime::currentDateTime();
    return info;
}

QuaZipNewInfo entryInfo(const QString &name, const QuaZipNewInfo &shared)
{
    QuaZipNewInfo info = shared;
    info.name = name;
    return info;
}

// Deflated entries are written at the fastest level: on the text of a long document it takes
// about half the default level's time for a fifth more compressed bytes, and the export's
// time is what the person waits for.
constexpr int kDeflateLevel = Z_BEST_SPEED;

void writeEntry(QuaZip &zip, const QString &name, const QByteArray &bytes, const QuaZipNewInfo &shared)
{
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::WriteOnly, entryInfo(name, shared), nullptr, 0, Z_DEFLATED, kDeflateLevel)
        || entry.write(bytes) != bytes.size())
        throw std::runtime_error("the archive entry " + name.toStdString() + " cannot be written");
    entry.close();
    if (entry.getZipError() != 0)
        throw std::runtime_error("the archive entry " + name.toStdString() + " cannot be written");
}

// One attachment file read completely before it goes into the archive: small files into the
// packer's buffer, larger ones copied to a temporary file first.
struct StagedFile
{
    // The bytes held in the buffer (when there is no copy).
    qint64 inBuffer = 0;
    std::unique_ptr<QTemporaryFile> copy;
};

constexpr qint64 kInMemoryStage = 64LL * 1024 * 1024;

// Reads into buffer from its start until the end of the file; false when reading fails.
// The buffer grows when the file is longer than it (never past kInMemoryStage + 1, which
// tells a file that grew past the stage).
bool readToEnd(QFile &source, QByteArray &buffer, qint64 *got)
{
    *got = 0;
    while (true) {
        if (*got == buffer.size()) {
            if (buffer.size() > kInMemoryStage)
                return true;
            buffer.resize(std::min<qint64>(std::max<qint64>(buffer.size() * 2, BackupZip::kSlice), kInMemoryStage + 1));
        }
        const qint64 wanted = buffer.size() - *got;
        const qint64 read = source.read(buffer.data() + *got, wanted);
        if (read < 0)
            return false;
        *got += read;
        // The file reads on until its end or the count asked for, so less means the end.
        if (read < wanted)
            return true;
    }
}

// The file's bytes, or nothing when it vanished, cannot be read or is empty. buffer is the
// packer's own, reused from file to file, so a thousand small files cost no more memory
// traffic than one.
std::optional<StagedFile> stageFile(const BackupFileSource &file, QByteArray &buffer)
{
    QFile source(file.path);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    const qint64 size = source.size();
    if (size <= kInMemoryStage) {
        if (buffer.size() < size + 1)
            buffer.resize(size + 1);
        StagedFile staged;
        if (!readToEnd(source, buffer, &staged.inBuffer) || staged.inBuffer == 0)
            return std::nullopt;
        if (staged.inBuffer <= kInMemoryStage)
            return staged;
        // It grew past the stage while it was read: copy it whole from its start.
        if (!source.seek(0))
            return std::nullopt;
    }
    auto copy = std::make_unique<QTemporaryFile>();
    if (!copy->open())
        throw std::runtime_error("no temporary file for an attachment file");
    if (buffer.size() < BackupZip::kSlice)
        buffer.resize(BackupZip::kSlice);
    qint64 copied = 0;
    while (true) {
        const qint64 read = source.read(buffer.data(), BackupZip::kSlice);
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            break;
        if (copy->write(buffer.constData(), read) != read)
            throw std::runtime_error("no room for the temporary copy of an attachment file");
        copied += read;
    }
    if (copied == 0 || !copy->flush() || !copy->seek(0))
        return std::nullopt;
    return StagedFile{0, std::move(copy)};
}

}  // namespace

QStringList packBackupZip(const QString &json, std::vector<BackupFileSource> files, QIODevice &out,
                          const BackupProgress &progress)
{
    return packBackupZip(json.toUtf8(), std::move(files), out, progress);
}

QStringList packBackupZip(const QByteArray &document, std::vector<BackupFileSource> files, QIODevice &out,
                          const BackupProgress &progress)
{
    std::stable_sort(files.begin(), files.end(),
                     [](const BackupFileSource &a, const BackupFileSource &b) { return a.key < b.key; });
    qint64 total = document.size();
    for (const BackupFileSource &file : files)
        total += file.size;
    qint64 done = 0;
    const auto advance = [&](qint64 bytes) {
        done += bytes;
        if (progress)
            progress(done, total);
    };

    QuaZip zip(&out);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        throw std::runtime_error("the archive cannot be created");
    const QuaZipNewInfo shared = sharedEntryInfo();
    writeEntry(zip, BackupZip::kDocument, document, shared);
    writeEntry(zip, BackupZip::kChecksum, QCryptographicHash::hash(document, QCryptographicHash::Sha256).toHex(),
               shared);
    advance(document.size());

    QStringList left;
    QByteArray buffer;
    for (const BackupFileSource &file : files) {
        // The file is read to its end before its entry is opened, so one that vanished or
        // fails to read is left out whole instead of leaving half an entry behind.
        std::optional<StagedFile> staged = stageFile(file, buffer);
        if (!staged) {
            left << file.key;
            advance(file.size);
            continue;
        }
        QuaZipFile entry(&zip);
        const int method = storedAsIs(file.path) ? 0 : Z_DEFLATED;
        if (!entry.open(QIODevice::WriteOnly, entryInfo(BackupZip::kFilesPrefix + file.key, shared), nullptr, 0, method,
                        method == 0 ? 0 : kDeflateLevel))
            throw std::runtime_error("the archive cannot be written");
        qint64 written = 0;
        if (!staged->copy) {
            if (entry.write(buffer.constData(), staged->inBuffer) != staged->inBuffer)
                throw std::runtime_error("the archive cannot be written");
            written = staged->inBuffer;
            advance(written);
        } else {
            while (true) {
                const qint64 read =
                    staged->copy->read(buffer.data(), std::min<qint64>(BackupZip::kSlice, buffer.size()));
                if (read < 0)
                    throw std::runtime_error("the staged copy of an attachment file cannot be read");
                if (read == 0)
                    break;
                if (entry.write(buffer.constData(), read) != read)
                    throw std::runtime_error("the archive cannot be written");
                written += read;
                advance(read);
            }
        }
        // The file's size when it was listed counts as done, whatever it holds now.
        advance(file.size - written);
        entry.close();
        if (entry.getZipError() != 0)
            throw std::runtime_error("the archive cannot be written");
    }
    zip.close();
    if (zip.getZipError() != 0)
        throw std::runtime_error("the archive cannot be written");
    return left;
}
