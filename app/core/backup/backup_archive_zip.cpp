#include "core/backup/backup_archive_zip.h"

#include "core/backup/backup_format.h"

#include <QByteArrayView>
#include <QFile>

#include <algorithm>
#include <array>
#include <limits>

namespace {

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

// The fixed part of a central directory record, before its name, extra field and comment.
constexpr ZPOS64_T kDirectoryRecordBytes = 46;

}  // namespace

namespace BackupZip {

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

void requireWholeWalk(DirectoryWalk walk)
{
    if (walk == DirectoryWalk::moreThanCounted)
        throw BackupFormatException(BackupMessages::directoryMismatch());
    if (walk == DirectoryWalk::broken)
        throw BackupFormatException(BackupMessages::damagedArchive());
}

void requireConsistentSizes(const QString &name, const unz_file_info64 &info)
{
    // Beyond any file a file system holds.
    if (info.uncompressed_size > ZPOS64_T(std::numeric_limits<qint64>::max()))
        throw BackupFormatException(BackupMessages::entryTooLarge(name));
    if (info.compression_method == 0 && !(info.flag & 1) && info.compressed_size != info.uncompressed_size)
        throw BackupFormatException(BackupMessages::entrySizesDisagree(name));
}

}  // namespace BackupZip
