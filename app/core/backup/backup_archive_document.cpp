#include "core/backup/backup_archive.h"

#include "core/backup/backup_archive_zip.h"

#include "core/models/json_fields.h"
#include "core/platform/json_text.h"

#include <QCryptographicHash>
#include <QSet>
#include <QStringDecoder>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <algorithm>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <streambuf>

// Reading the archive's document: parseBackup checks the archive and reads backup.json as a
// stream, and forEachBackupRecord reads its records again.

namespace {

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
        const QByteArray chunk = entry.read(std::min<qint64>(BackupZip::kSlice, limit - total + 1));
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
        if (m_slice.size() != BackupZip::kSlice)
            m_slice.resize(BackupZip::kSlice);
        const qint64 read = m_entry.read(m_slice.data(), std::min<qint64>(BackupZip::kSlice, m_limit - m_total + 1));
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

// The files/ entries, walking the whole central directory; the damaged-archive message when
// it cannot be walked to its end. hasDocument and hasChecksum tell whether those entries exist.
std::vector<BackupFileEntry> listEntries(QuaZip &zip, bool *hasDocument, bool *hasChecksum)
{
    std::vector<BackupFileEntry> files;
    *hasDocument = *hasChecksum = false;
    BackupZip::requireWholeWalk(BackupZip::walkEntries(zip, [&](const QString &name, const unz_file_info64 &info) {
        *hasDocument = *hasDocument || name == BackupZip::kDocument;
        *hasChecksum = *hasChecksum || name == BackupZip::kChecksum;
        if (name.startsWith(BackupZip::kFilesPrefix) && name.size() > BackupZip::kFilesPrefix.size()) {
            BackupZip::requireConsistentSizes(name, info);
            files.push_back({name.mid(BackupZip::kFilesPrefix.size()), qint64(info.uncompressed_size)});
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
            BackupMessages::filesBeyondArchive(BackupZip::kFilesPrefix + largest->key, largest->size, archiveBytes));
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

qint64 backupImportNeeds(qint64 documentBytes, qint64 fileBytes)
{
    const qint64 most = std::numeric_limits<qint64>::max();
    const qint64 rows = documentBytes > most / 2 ? most : documentBytes * 2;
    return fileBytes > most - rows ? most : rows + fileBytes;
}

BackupBundle parseBackup(const QString &archivePath, const BackupLimits &limits)
{
    const std::unique_ptr<BackupReadArchive> archive = BackupZip::openArchive(archivePath);
    QuaZip *zip = &archive->zip();
    BackupBundle bundle;
    bundle.archivePath = archivePath;
    bundle.limits = limits;

    bool hasDocument = false;
    bool hasChecksum = false;
    std::vector<BackupFileEntry> files = listEntries(*zip, &hasDocument, &hasChecksum);
    if (!hasDocument || !zip->setCurrentFile(BackupZip::kDocument, QuaZip::csSensitive))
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
        throw BackupFormatException(BackupMessages::entryTooLarge(BackupZip::kDocument));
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

    if (!hasChecksum || !zip->setCurrentFile(BackupZip::kChecksum, QuaZip::csSensitive))
        throw BackupFormatException(BackupMessages::missingChecksum());
    const std::optional<QString> checksum =
        utf8(readSmallEntry(*zip, BackupZip::kChecksum, limits.checksum, BackupMessages::unreadableChecksum()));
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
                throw BackupFormatException(BackupMessages::entryTooLarge(BackupZip::kFilesPrefix + file.key));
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
    const std::unique_ptr<BackupReadArchive> archive = BackupZip::openArchive(bundle.archivePath);
    QuaZip *zip = &archive->zip();
    if (!zip->setCurrentFile(BackupZip::kDocument, QuaZip::csSensitive))
        throw BackupFormatException(BackupMessages::damagedData());
    // The document's size is known by now; the files restored since may have taken the room.
    BackupLimits limits = bundle.limits;
    limits.room = std::numeric_limits<qint64>::max();
    const DocumentRead read = readDocument(*zip, limits, visit);
    if (read.failure || read.tooLarge || read.noRoom || read.unreadable || read.digest != bundle.documentDigest)
        throw BackupFormatException(BackupMessages::damagedData());
}
