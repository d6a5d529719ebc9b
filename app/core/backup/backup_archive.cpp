#include "core/backup/backup_archive.h"

#include "core/backup/backup_archive_file.h"

#include "core/models/json_fields.h"
#include "core/platform/json_text.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>
#include <quazip/unzip.h>

#include <algorithm>
#include <array>
#include <functional>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <streambuf>

namespace {

constexpr qint64 kSlice = 1024 * 1024;
const QString kDocument = QStringLiteral("backup.json");
const QString kChecksum = QStringLiteral("checksum.txt");
const QString kFilesPrefix = QStringLiteral("files/");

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

// Inflates the current entry, at most limit bytes, slice by slice; throws the too-large
// message past the limit and unreadable when reading fails.
void inflateCurrent(QuaZip &zip, const QString &name, qint64 limit, const QString &unreadable,
                    const std::function<void(const QByteArray &)> &slice)
{
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::ReadOnly))
        throw BackupFormatException(unreadable);
    qint64 total = 0;
    while (true) {
        const QByteArray chunk = entry.read(std::min<qint64>(kSlice, limit - total + 1));
        if (chunk.isEmpty())
            break;
        total += chunk.size();
        if (total > limit)
            throw BackupFormatException(BackupMessages::entryTooLarge(name));
        slice(chunk);
    }
    const bool failed = entry.getZipError() != 0;
    entry.close();
    if (failed || entry.getZipError() != 0)
        throw BackupFormatException(unreadable);
}

QByteArray readSmallEntry(QuaZip &zip, const QString &name, qint64 limit, const QString &unreadable)
{
    QByteArray bytes;
    inflateCurrent(zip, name, limit, unreadable, [&bytes](const QByteArray &chunk) { bytes += chunk; });
    return bytes;
}

std::optional<QString> utf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The inflated bytes of the current entry as a stream, slice by slice: hashed, checked as
// UTF-8 and counted against a limit on the way, so the document never sits whole in memory.
class EntryStream : public std::streambuf
{
public:
    // Stops past limit bytes (tooLarge) or past roomLimit bytes (noRoom).
    EntryStream(QuaZip &zip, qint64 limit, qint64 roomLimit)
        : m_entry(&zip), m_limit(std::min(limit, roomLimit)), m_roomLimit(roomLimit)
    {
        m_opened = m_entry.open(QIODevice::ReadOnly);
        m_failed = !m_opened;
    }

    // Reads what the parser left, so the digest and the CRC cover the whole entry.
    void drain()
    {
        while (underflow() != traits_type::eof())
            setg(eback(), egptr(), egptr());
    }

    // Closes the entry; false when reading failed or the CRC does not match.
    bool closeCleanly()
    {
        if (!m_opened)
            return false;
        const bool failed = m_failed || m_entry.getZipError() != 0;
        m_entry.close();
        return !failed && m_entry.getZipError() == 0;
    }

    bool tooLarge() const { return m_tooLarge && m_total <= m_roomLimit; }
    bool noRoom() const { return m_tooLarge && m_total > m_roomLimit; }
    qint64 total() const { return m_total; }
    bool utf8Error() const { return m_decoder.hasError(); }
    QByteArray digest() const { return m_hash.result(); }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        if (m_failed || m_tooLarge)
            return traits_type::eof();
        // One buffer for the whole entry, so reading a long document does not churn the heap.
        if (m_slice.size() != kSlice)
            m_slice.resize(kSlice);
        const qint64 read = m_entry.read(m_slice.data(), std::min<qint64>(kSlice, m_limit - m_total + 1));
        if (read <= 0) {
            m_failed = read < 0 || m_entry.getZipError() != 0;
            return traits_type::eof();
        }
        m_total += read;
        if (m_total > m_limit) {
            m_tooLarge = true;
            return traits_type::eof();
        }
        const QByteArrayView bytes(m_slice.constData(), read);
        m_hash.addData(bytes);
        m_utf16.resize(m_decoder.requiredSpace(read));
        m_decoder.appendToBuffer(m_utf16.data(), bytes);
        char *begin = m_slice.data();
        setg(begin, begin, begin + read);
        return traits_type::to_int_type(*begin);
    }

private:
    QuaZipFile m_entry;
    qint64 m_limit;
    qint64 m_roomLimit;
    qint64 m_total = 0;
    bool m_opened = false;
    bool m_failed = false;
    bool m_tooLarge = false;
    QByteArray m_slice;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    std::vector<QChar> m_utf16;
};

// One streamed reading of backup.json.
struct DocumentRead
{
    BackupDocumentOutline outline;
    std::optional<BackupDocumentFailure> failure;
    QByteArray digest;
    qint64 bytes = 0;
    bool unreadable = false;
    bool tooLarge = false;
    bool noRoom = false;
};

// The largest document whose import fits in room bytes (with no files): its rows and their
// journal take twice its size (backupImportNeeds).
qint64 documentRoom(qint64 room)
{
    return room / 2;
}

DocumentRead readDocument(QuaZip &zip, const BackupLimits &limits, const BackupRecordVisitor &visit,
                          BackupSections wanted = kEveryBackupSection)
{
    DocumentRead read;
    EntryStream stream(zip, limits.document, documentRoom(limits.room));
    std::istream in(&stream);
    read.failure = readBackupDocument(in, limits.readCaps(), visit, read.outline, wanted);
    // A document refused by a cap is not read on (it may go on for gigabytes); any other is
    // read to its end, so its digest is checked before what the parser made of it.
    const bool capped = read.failure == BackupDocumentFailure::recordTooLarge
                        || read.failure == BackupDocumentFailure::tooManyElements
                        || read.failure == BackupDocumentFailure::settingsTooLarge;
    if (!capped)
        stream.drain();
    read.bytes = stream.total();
    read.tooLarge = stream.tooLarge();
    read.noRoom = stream.noRoom();
    read.unreadable = !stream.closeCleanly() || stream.utf8Error();
    read.digest = stream.digest();
    return read;
}

// The name of the directory's current entry: UTF-8 when the entry says so or the name is
// plain ASCII, else as the ZIP wrapper decodes it.
QString entryName(QuaZip &zip, const unz_file_info64 &info, const char *name)
{
    const QByteArrayView bytes(name, qsizetype(info.size_filename));
    if (info.flag & UNZ_ENCODING_UTF8)
        return QString::fromUtf8(bytes);
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }))
        return QString::fromLatin1(bytes);
    return zip.getCurrentFileName();
}

// How a walk of the central directory ended.
enum class DirectoryWalk {
    whole,
    // A record could not be read before the count of the end record was reached.
    broken,
    // The end record counts fewer entries than the directory holds.
    moreThanCounted,
};

// The fixed part of a central directory record, before its name, extra field and comment.
constexpr ZPOS64_T kDirectoryRecordBytes = 46;

// Walks every entry of the central directory in order through the ZIP library's own calls
// (the wrapper's walk also converts each entry's time and indexes its name, which costs more
// than the entry's bytes for a small file), handing each with its name to visit, which may
// read the entry. The library stops at the count of the end record: a directory record right
// after the last one counted means the directory holds entries the count leaves out, which a
// walk would otherwise pass over without a word.
DirectoryWalk walkEntries(QuaZip &zip, const std::function<void(const QString &, const unz_file_info64 &)> &visit)
{
    unzFile file = zip.getUnzFile();
    unz_global_info64 global{};
    if (file == nullptr || unzGetGlobalInfo64(file, &global) != UNZ_OK)
        return DirectoryWalk::broken;
    ZPOS64_T walked = 0;
    // Where the record after the current one begins, as the library counts positions.
    ZPOS64_T next = 0;
    std::array<char, 1024> name{};
    int status = unzGoToFirstFile(file);
    while (status == UNZ_OK) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(file, &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
            return DirectoryWalk::broken;
        next = unzGetOffset64(file) + kDirectoryRecordBytes + info.size_filename + info.size_file_extra
               + info.size_file_comment;
        ++walked;
        visit(info.size_filename < name.size() ? entryName(zip, info, name.data()) : zip.getCurrentFileName(), info);
        status = unzGoToNextFile(file);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE || walked != global.number_entry)
        return DirectoryWalk::broken;
    // Only a central directory record reads there (the end record or its ZIP64 form do not).
    if (walked > 0 && unzSetOffset64(file, next) == UNZ_OK)
        return DirectoryWalk::moreThanCounted;
    return DirectoryWalk::whole;
}

// Throws the message of a walk that did not go through the whole directory.
void requireWholeWalk(DirectoryWalk walk)
{
    if (walk == DirectoryWalk::moreThanCounted)
        throw BackupFormatException(BackupMessages::directoryMismatch());
    if (walk == DirectoryWalk::broken)
        throw BackupFormatException(BackupMessages::damagedArchive());
}

// A stored entry's bytes are its inflated bytes: two sizes that differ are records that
// disagree (an entry that needs a password carries a header of its own, and is passed by as
// unreadable later).
void requireConsistentSizes(const QString &name, const unz_file_info64 &info)
{
    // Beyond any file a file system holds.
    if (info.uncompressed_size > ZPOS64_T(std::numeric_limits<qint64>::max()))
        throw BackupFormatException(BackupMessages::entryTooLarge(name));
    if (info.compression_method == 0 && !(info.flag & 1) && info.compressed_size != info.uncompressed_size)
        throw BackupFormatException(BackupMessages::entrySizesDisagree(name));
}

// The files/ entries, walking the whole central directory; the damaged-archive message when
// it cannot be walked to its end. hasDocument and hasChecksum tell whether those entries exist.
std::vector<BackupFileEntry> listEntries(QuaZip &zip, bool *hasDocument, bool *hasChecksum)
{
    std::vector<BackupFileEntry> files;
    *hasDocument = *hasChecksum = false;
    requireWholeWalk(walkEntries(zip, [&](const QString &name, const unz_file_info64 &info) {
        *hasDocument = *hasDocument || name == kDocument;
        *hasChecksum = *hasChecksum || name == kChecksum;
        if (name.startsWith(kFilesPrefix) && name.size() > kFilesPrefix.size()) {
            requireConsistentSizes(name, info);
            files.push_back({name.mid(kFilesPrefix.size()), qint64(info.uncompressed_size)});
        }
    }));
    return files;
}

// Refuses files that together would inflate beyond what an archive of archiveBytes may hold
// (BackupLimits::inflationRatio), naming the largest of them.
void requireFilesWithinArchive(const std::vector<BackupFileEntry> &files, qint64 archiveBytes,
                               const BackupLimits &limits)
{
    const qint64 most = std::numeric_limits<qint64>::max();
    const qint64 scaled = limits.inflationRatio > 0 && archiveBytes > most / limits.inflationRatio
                              ? most
                              : std::max<qint64>(limits.inflationRatio, 0) * archiveBytes;
    const qint64 allowed = scaled > most - limits.inflationFloor ? most : scaled + limits.inflationFloor;
    qint64 total = 0;
    const BackupFileEntry *largest = nullptr;
    for (const BackupFileEntry &file : files) {
        total = file.size > most - total ? most : total + std::max<qint64>(file.size, 0);
        if (largest == nullptr || file.size > largest->size)
            largest = &file;
    }
    if (largest != nullptr && total > allowed)
        throw BackupFormatException(
            BackupMessages::filesBeyondArchive(kFilesPrefix + largest->key, largest->size, archiveBytes));
}

// Keeps the names of the first attachment record of each numeric id that has a file in the
// archive, so what is kept grows with the archive's entries, never with what its document
// inflates to. Only what naming the restored file needs is kept: a local file name longer
// than any file system takes is unusable anyway, and of the display name only the end,
// which holds the extension.
void noteAttachmentNames(QHash<qint64, BackupAttachmentNames> &names, const QSet<qint64> &withFile,
                         const OrderedJson &record)
{
    constexpr qsizetype kLongestFileName = 255;
    constexpr qsizetype kNameEnd = 16;
    const OrderedJson *id = JsonText::member(record, "id");
    const auto value = id && id->is_number() ? JsonFields::truncatedInteger(*id) : std::nullopt;
    if (!value || !withFile.contains(*value) || names.contains(*value))
        return;
    const auto text = [&record](const char *key) {
        const OrderedJson *member = JsonText::member(record, key);
        return member && member->is_string() ? JsonText::textForm(*member) : QString();
    };
    QString localFile = text("localFile");
    if (localFile.size() > kLongestFileName)
        localFile.clear();
    names.insert(*value, {text("name").right(kNameEnd), localFile});
}

// The ids of the "files/" entries whose key is a decimal number.
QSet<qint64> fileIds(const std::vector<BackupFileEntry> &files)
{
    QSet<qint64> ids;
    for (const BackupFileEntry &file : files) {
        bool ok = false;
        const qint64 id = file.key.toLongLong(&ok);
        if (ok)
            ids.insert(id);
    }
    return ids;
}

}  // namespace

// An archive opened for reading: the ZIP reader over the archive's own positional file.
class BackupReadArchive
{
public:
    explicit BackupReadArchive(const QString &path) : m_file(path), m_zip(&m_file) {}

    QuaZip &zip() { return m_zip; }
    BackupArchiveFile &file() { return m_file; }

private:
    BackupArchiveFile m_file;
    QuaZip m_zip;
};

namespace {

std::unique_ptr<BackupReadArchive> openArchive(const QString &path)
{
    auto archive = std::make_unique<BackupReadArchive>(path);
    if (!archive->zip().open(QuaZip::mdUnzip)) {
        // A file that begins as a ZIP archive but whose directory cannot be found was cut
        // short (a download or copy that stopped), not a wrong file.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("PK\x03\x04", 4))
            throw BackupFormatException(BackupMessages::damagedArchive());
        throw BackupFormatException(BackupMessages::notAnArchive());
    }
    return archive;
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
            buffer.resize(std::min<qint64>(std::max<qint64>(buffer.size() * 2, kSlice), kInMemoryStage + 1));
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
    if (buffer.size() < kSlice)
        buffer.resize(kSlice);
    qint64 copied = 0;
    while (true) {
        const qint64 read = source.read(buffer.data(), kSlice);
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

qint64 backupImportNeeds(qint64 documentBytes, qint64 fileBytes)
{
    const qint64 most = std::numeric_limits<qint64>::max();
    const qint64 rows = documentBytes > most / 2 ? most : documentBytes * 2;
    return fileBytes > most - rows ? most : rows + fileBytes;
}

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
    writeEntry(zip, kDocument, document, shared);
    writeEntry(zip, kChecksum, QCryptographicHash::hash(document, QCryptographicHash::Sha256).toHex(), shared);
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
        if (!entry.open(QIODevice::WriteOnly, entryInfo(kFilesPrefix + file.key, shared), nullptr, 0, method,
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
                const qint64 read = staged->copy->read(buffer.data(), std::min<qint64>(kSlice, buffer.size()));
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

BackupBundle parseBackup(const QString &archivePath, const BackupLimits &limits)
{
    const std::unique_ptr<BackupReadArchive> archive = openArchive(archivePath);
    QuaZip *zip = &archive->zip();
    BackupBundle bundle;
    bundle.archivePath = archivePath;
    bundle.limits = limits;

    bool hasDocument = false;
    bool hasChecksum = false;
    std::vector<BackupFileEntry> files = listEntries(*zip, &hasDocument, &hasChecksum);
    if (!hasDocument || !zip->setCurrentFile(kDocument, QuaZip::csSensitive))
        throw BackupFormatException(BackupMessages::missingDocument());
    // Nothing is written while reading, so of this first reading only the attachment records
    // are built, for the names of the attachment files.
    const QSet<qint64> withFile = fileIds(files);
    const auto noteNames = [&bundle, &withFile](BackupSection section, const OrderedJson &record) {
        if (section == BackupSection::attachments)
            noteAttachmentNames(bundle.attachmentNames, withFile, record);
    };
    DocumentRead read = readDocument(*zip, limits, noteNames, backupSectionBit(BackupSection::attachments));
    if (read.tooLarge)
        throw BackupFormatException(BackupMessages::entryTooLarge(kDocument));
    if (read.noRoom)
        throw BackupFormatException(BackupMessages::noRoom(backupImportNeeds(read.bytes, 0), limits.room));
    if (read.failure == BackupDocumentFailure::recordTooLarge)
        throw BackupFormatException(BackupMessages::recordTooLarge());
    if (read.failure == BackupDocumentFailure::tooManyElements)
        throw BackupFormatException(BackupMessages::tooManyElements());
    if (read.failure == BackupDocumentFailure::settingsTooLarge)
        throw BackupFormatException(BackupMessages::settingsTooLarge());
    if (read.unreadable)
        throw BackupFormatException(BackupMessages::unreadableDocument());

    if (!hasChecksum || !zip->setCurrentFile(kChecksum, QuaZip::csSensitive))
        throw BackupFormatException(BackupMessages::missingChecksum());
    const std::optional<QString> checksum =
        utf8(readSmallEntry(*zip, kChecksum, limits.checksum, BackupMessages::unreadableChecksum()));
    if (!checksum)
        throw BackupFormatException(BackupMessages::unreadableChecksum());
    if (checksum->trimmed().toLower() != QString::fromLatin1(read.digest.toHex()))
        throw BackupFormatException(BackupMessages::checksumMismatch());
    bundle.documentDigest = read.digest;
    bundle.documentBytes = read.bytes;

    if (read.failure || !read.outline.isObject)
        throw BackupFormatException(BackupMessages::unparsableDocument());
    const OrderedJson &header = read.outline.header;
    const OrderedJson *format = JsonText::member(header, "formatVersion");
    if (format && !format->is_null() && !format->is_number())
        throw BackupFormatException(BackupMessages::formatVersionNotNumber());
    const qint64 version = (format ? JsonFields::truncatedInteger(*format) : std::nullopt).value_or(0);
    if (version > kBackupFormatVersion)
        throw BackupFormatException(BackupMessages::newerFormat(version));
    if (version < kBackupFormatVersion)
        throw BackupFormatException(BackupMessages::outdatedFormat(version));
    if (!read.outline.dataShaped)
        throw BackupFormatException(BackupMessages::missingData());

    try {
        bundle.manifest = manifestOfDocument(header);
        bundle.kv = std::move(read.outline.kv);
        bundle.misshapenSections = read.outline.misshapen;
        requireFilesWithinArchive(files, archive->file().size(), limits);
        qint64 fileBytes = 0;
        for (const BackupFileEntry &file : files) {
            if (file.size > limits.file)
                throw BackupFormatException(BackupMessages::entryTooLarge(kFilesPrefix + file.key));
            fileBytes = file.size > 0 ? fileBytes + std::min(file.size, std::numeric_limits<qint64>::max() - fileBytes)
                                      : fileBytes;
        }
        const qint64 needs = backupImportNeeds(bundle.documentBytes, fileBytes);
        if (needs > limits.room)
            throw BackupFormatException(BackupMessages::noRoom(needs, limits.room));
        bundle.files = std::move(files);
    } catch (const BackupFormatException &) {
        throw;
    } catch (...) {
        throw BackupFormatException(BackupMessages::damagedData());
    }
    return bundle;
}

void forEachBackupRecord(const BackupBundle &bundle, const BackupRecordVisitor &visit)
{
    const std::unique_ptr<BackupReadArchive> archive = openArchive(bundle.archivePath);
    QuaZip *zip = &archive->zip();
    if (!zip->setCurrentFile(kDocument, QuaZip::csSensitive))
        throw BackupFormatException(BackupMessages::damagedData());
    // The document's size is known by now; the files restored since may have taken the room.
    BackupLimits limits = bundle.limits;
    limits.room = std::numeric_limits<qint64>::max();
    const DocumentRead read = readDocument(*zip, limits, visit);
    if (read.failure || read.tooLarge || read.noRoom || read.unreadable || read.digest != bundle.documentDigest)
        throw BackupFormatException(BackupMessages::damagedData());
}

BackupArchiveReader::BackupArchiveReader(const QString &archivePath, const BackupLimits &limits)
    : m_archive(openArchive(archivePath)), m_limits(limits)
{
}

BackupArchiveReader::~BackupArchiveReader() = default;

void BackupArchiveReader::forEachFile(const std::function<QIODevice *(const BackupFileEntry &)> &target,
                                      const std::function<void(const BackupFileEntry &, BackupFileCheck)> &done)
{
    requireWholeWalk(walkEntries(m_archive->zip(), [&](const QString &name, const unz_file_info64 &info) {
        if (!name.startsWith(kFilesPrefix) || name.size() <= kFilesPrefix.size())
            return;
        requireConsistentSizes(name, info);
        const BackupFileEntry entry{name.mid(kFilesPrefix.size()), qint64(info.uncompressed_size)};
        if (entry.size > m_limits.file)
            throw BackupFormatException(BackupMessages::entryTooLarge(name));
        QIODevice *out = target(entry);
        if (out == nullptr)
            return;
        const BackupFileCheck check =
            info.compression_method == 0 ? copyStored(entry, info, *out) : inflateInto(entry, info, *out);
        if (check == BackupFileCheck::largerThanRecorded)
            throw BackupFormatException(BackupMessages::entryLargerThanRecorded(name));
        done(entry, check);
    }));
}

QByteArray &BackupArchiveReader::slice()
{
    if (m_slice.size() < kSlice)
        m_slice.resize(kSlice);
    return m_slice;
}

QByteArray &BackupArchiveReader::outSlice()
{
    if (m_outSlice.size() < kSlice)
        m_outSlice.resize(kSlice);
    return m_outSlice;
}

qint64 BackupArchiveReader::entryDataStart()
{
    unzFile file = m_archive->zip().getUnzFile();
    int method = 0;
    int level = 0;
    // Opening checks the entry's local header against its directory record and finds where
    // its bytes begin; opened raw, nothing is inflated.
    if (unzOpenCurrentFile2(file, &method, &level, 1) != UNZ_OK)
        return 0;
    const ZPOS64_T start = unzGetCurrentFileZStreamPos64(file);
    unzCloseCurrentFile(file);
    return start > ZPOS64_T(std::numeric_limits<qint64>::max()) ? 0 : qint64(start);
}

// The entry's packed bytes are read straight from the archive file and inflated here, where
// the ZIP library would stop quietly at the declared size: so an entry whose stream goes on
// past what its record says is told from one that ends there, one byte after the declared
// size at most, and no more than that is ever inflated.
BackupFileCheck BackupArchiveReader::inflateInto(const BackupFileEntry &entry, const unz_file_info64 &info,
                                                 QIODevice &out)
{
    // An encrypted entry cannot be read without its password; Deflate is the only other method.
    if ((info.flag & 1) || info.compression_method != Z_DEFLATED)
        return BackupFileCheck::unreadable;
    const qint64 start = entryDataStart();
    if (start == 0)
        return BackupFileCheck::unreadable;
    const qint64 packed = info.compressed_size > ZPOS64_T(std::numeric_limits<qint64>::max())
                              ? std::numeric_limits<qint64>::max()
                              : qint64(info.compressed_size);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return BackupFileCheck::unreadable;
    const std::unique_ptr<z_stream, int (*)(z_streamp)> ending(&stream, inflateEnd);
    QByteArray &in = slice();
    QByteArray &inflated = outSlice();
    qint64 read = 0;
    qint64 total = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    bool written = true;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (stream.avail_in == 0) {
            const qint64 wanted = std::min<qint64>(kSlice, packed - read);
            // The packed bytes ended before the stream did.
            if (wanted <= 0)
                break;
            const qint64 got = m_archive->file().readAt(start + read, in.data(), wanted);
            if (got <= 0)
                return BackupFileCheck::unreadable;
            read += got;
            stream.next_in = reinterpret_cast<Bytef *>(in.data());
            stream.avail_in = uInt(got);
        }
        // One byte past the declared size is enough to tell a longer entry.
        const qint64 room = std::min<qint64>(kSlice, entry.size - total + 1);
        stream.next_out = reinterpret_cast<Bytef *>(inflated.data());
        stream.avail_out = uInt(room);
        status = inflate(&stream, Z_NO_FLUSH);
        // No progress with bytes to read and room to write them is a stream that does not read.
        if ((status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            || (status == Z_BUF_ERROR && stream.avail_in > 0))
            return BackupFileCheck::unreadable;
        const qint64 produced = room - qint64(stream.avail_out);
        total += produced;
        if (total > entry.size)
            return BackupFileCheck::largerThanRecorded;
        if (produced > 0) {
            crc = crc32_z(crc, reinterpret_cast<const Bytef *>(inflated.constData()), std::size_t(produced));
            written = written && out.write(inflated.constData(), produced) == produced;
        }
    }
    if (total != entry.size)
        return BackupFileCheck::sizeMismatch;
    if (status != Z_STREAM_END)
        return BackupFileCheck::unreadable;
    if (crc != info.crc)
        return BackupFileCheck::crcMismatch;
    return written ? BackupFileCheck::ok : BackupFileCheck::notWritten;
}

// A stored entry's bytes lie in the archive as they are: they are copied straight out of
// the archive file a slice at a time and checked against the entry's CRC here, where the ZIP
// library would hand them over through its own small reads.
BackupFileCheck BackupArchiveReader::copyStored(const BackupFileEntry &entry, const unz_file_info64 &info,
                                                QIODevice &out)
{
    // An encrypted entry cannot be read without its password.
    if (info.flag & 1)
        return BackupFileCheck::unreadable;
    const qint64 start = entryDataStart();
    if (start == 0)
        return BackupFileCheck::unreadable;
    // The declared size is read, or what the entry holds when that is less (a short copy).
    const qint64 wanted = std::min<qint64>(entry.size, qint64(info.compressed_size));
    QByteArray &buffer = slice();
    uLong crc = crc32(0L, Z_NULL, 0);
    qint64 total = 0;
    bool written = true;
    while (total < wanted) {
        const qint64 read =
            m_archive->file().readAt(start + total, buffer.data(), std::min<qint64>(kSlice, wanted - total));
        if (read < 0)
            return BackupFileCheck::unreadable;
        if (read == 0)
            break;
        crc = crc32_z(crc, reinterpret_cast<const Bytef *>(buffer.constData()), std::size_t(read));
        written = written && out.write(buffer.constData(), read) == read;
        total += read;
    }
    if (total != entry.size)
        return BackupFileCheck::sizeMismatch;
    if (crc != info.crc)
        return BackupFileCheck::crcMismatch;
    return written ? BackupFileCheck::ok : BackupFileCheck::notWritten;
}
