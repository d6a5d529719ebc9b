#include "core/backup/backup_archive.h"

#include "core/backup/backup_archive_zip.h"

#include <quazip/unzip.h>

#include <algorithm>
#include <limits>
#include <memory>

// Reading the archive's attachment files: BackupArchiveReader walks the "files/" entries and
// inflates or copies each out of the archive file itself.

BackupArchiveReader::BackupArchiveReader(const QString &archivePath, const BackupLimits &limits)
    : m_archive(BackupZip::openArchive(archivePath)), m_limits(limits)
{
}

BackupArchiveReader::~BackupArchiveReader() = default;

void BackupArchiveReader::forEachFile(const std::function<QIODevice *(const BackupFileEntry &)> &target,
                                      const std::function<void(const BackupFileEntry &, BackupFileCheck)> &done)
{
    BackupZip::requireWholeWalk(
        BackupZip::walkEntries(m_archive->zip(), [&](const QString &name, const unz_file_info64 &info) {
            if (!name.startsWith(BackupZip::kFilesPrefix) || name.size() <= BackupZip::kFilesPrefix.size())
                return;
            BackupZip::requireConsistentSizes(name, info);
            const BackupFileEntry entry{name.mid(BackupZip::kFilesPrefix.size()), qint64(info.uncompressed_size)};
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
    if (m_slice.size() < BackupZip::kSlice)
        m_slice.resize(BackupZip::kSlice);
    return m_slice;
}

QByteArray &BackupArchiveReader::outSlice()
{
    if (m_outSlice.size() < BackupZip::kSlice)
        m_outSlice.resize(BackupZip::kSlice);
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
            const qint64 wanted = std::min<qint64>(BackupZip::kSlice, packed - read);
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
        const qint64 room = std::min<qint64>(BackupZip::kSlice, entry.size - total + 1);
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
            m_archive->file().readAt(start + total, buffer.data(), std::min<qint64>(BackupZip::kSlice, wanted - total));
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
