#include "core/backup/backup_archive.h"

#include "core/models/json_fields.h"
#include "core/platform/json_text.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr qint64 kSlice = 1024 * 1024;
const QString kDocument = QStringLiteral("backup.json");
const QString kChecksum = QStringLiteral("checksum.txt");
const QString kFilesPrefix = QStringLiteral("files/");

QuaZipNewInfo entryInfo(const QString &name)
{
    QuaZipNewInfo info(name);
    info.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
     | QFile::ReadOther);
    info.dateTime = QDateTime::currentDateTime();
    return info;
}

void writeEntry(QuaZip &zip, const QString &name, const QByteArray &bytes)
{
    QuaZipFile entry(&zip);
    if (!entry.open(QIODevice::WriteOnly, entryInfo(name)) || entry.write(bytes) != bytes.size())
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

std::vector<OrderedJson> mapList(const OrderedJson &data, const char *key)
{
    std::vector<OrderedJson> list;
    const OrderedJson *section = JsonText::member(data, key);
    if (section == nullptr || !section->is_array())
        return list;
    for (const OrderedJson &element : *section) {
        if (element.is_object())
            list.push_back(element);
    }
    return list;
}

void readData(const OrderedJson &document, BackupBundle &bundle)
{
    const OrderedJson *found = JsonText::member(document, "data");
    const OrderedJson data = found && found->is_object() ? *found : OrderedJson::object();
    bundle.tasks = mapList(data, "tasks");
    bundle.moduleItems = mapList(data, "moduleItems");
    bundle.attachments = mapList(data, "attachments");
    bundle.cabinetTags = mapList(data, "cabinetTags");
    bundle.taskLogs = mapList(data, "taskLogs");
    bundle.deletedRecords = mapList(data, "deletedRecords");
    if (const OrderedJson *kv = JsonText::member(data, "kv"); kv && kv->is_object()) {
        for (const auto &[key, value] : kv->items())
            bundle.kv.emplace_back(QString::fromStdString(key), JsonText::textForm(value));
    }
    bundle.manifest = manifestOfDocument(document);
}

std::unique_ptr<QuaZip> openArchive(const QString &path)
{
    auto zip = std::make_unique<QuaZip>(path);
    if (!zip->open(QuaZip::mdUnzip))
        throw BackupFormatException(BackupMessages::notAnArchive());
    return zip;
}

}  // namespace

void packBackupZip(const QString &json, std::vector<BackupFileSource> files, QIODevice &out,
                   const BackupProgress &progress)
{
    std::stable_sort(files.begin(), files.end(),
                     [](const BackupFileSource &a, const BackupFileSource &b) { return a.key < b.key; });
    const QByteArray document = json.toUtf8();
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
    writeEntry(zip, kDocument, document);
    writeEntry(zip, kChecksum, QCryptographicHash::hash(document, QCryptographicHash::Sha256).toHex());
    advance(document.size());

    for (const BackupFileSource &file : files) {
        QFile source(file.path);
        if (!source.open(QIODevice::ReadOnly))
            throw std::runtime_error("the attachment file " + file.path.toStdString() + " cannot be read");
        QuaZipFile entry(&zip);
        if (!entry.open(QIODevice::WriteOnly, entryInfo(kFilesPrefix + file.key)))
            throw std::runtime_error("the archive cannot be written");
        while (!source.atEnd()) {
            const QByteArray chunk = source.read(kSlice);
            if (chunk.isEmpty() && source.error() != QFile::NoError)
                throw std::runtime_error("the attachment file " + file.path.toStdString() + " cannot be read");
            if (entry.write(chunk) != chunk.size())
                throw std::runtime_error("the archive cannot be written");
            advance(chunk.size());
        }
        entry.close();
        if (entry.getZipError() != 0)
            throw std::runtime_error("the archive cannot be written");
    }
    zip.close();
    if (zip.getZipError() != 0)
        throw std::runtime_error("the archive cannot be written");
}

BackupBundle parseBackup(const QString &archivePath, const BackupLimits &limits)
{
    std::unique_ptr<QuaZip> zip = openArchive(archivePath);
    BackupBundle bundle;
    bundle.archivePath = archivePath;
    bundle.limits = limits;

    if (!zip->setCurrentFile(kDocument, QuaZip::csSensitive))
        throw BackupFormatException(BackupMessages::missingDocument());
    const QByteArray documentBytes =
        readSmallEntry(*zip, kDocument, limits.document, BackupMessages::unreadableDocument());
    const std::optional<QString> documentText = utf8(documentBytes);
    if (!documentText)
        throw BackupFormatException(BackupMessages::unreadableDocument());

    if (!zip->setCurrentFile(kChecksum, QuaZip::csSensitive))
        throw BackupFormatException(BackupMessages::missingChecksum());
    const std::optional<QString> checksum =
        utf8(readSmallEntry(*zip, kChecksum, limits.checksum, BackupMessages::unreadableChecksum()));
    if (!checksum)
        throw BackupFormatException(BackupMessages::unreadableChecksum());
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(documentBytes, QCryptographicHash::Sha256).toHex());
    if (checksum->trimmed().toLower() != digest)
        throw BackupFormatException(BackupMessages::checksumMismatch());

    const std::optional<OrderedJson> document = JsonText::parse(*documentText);
    if (!document || !document->is_object())
        throw BackupFormatException(BackupMessages::unparsableDocument());
    const OrderedJson *format = JsonText::member(*document, "formatVersion");
    const qint64 version = (format ? JsonFields::truncatedInteger(*format) : std::nullopt).value_or(0);
    if (version > kBackupFormatVersion)
        throw BackupFormatException(BackupMessages::newerFormat(version));
    if (version < kBackupFormatVersion)
        throw BackupFormatException(BackupMessages::outdatedFormat(version));

    try {
        readData(*document, bundle);
        for (bool more = zip->goToFirstFile(); more; more = zip->goToNextFile()) {
            QuaZipFileInfo64 info;
            if (!zip->getCurrentFileInfo(&info))
                throw BackupFormatException(BackupMessages::damagedData());
            if (!info.name.startsWith(kFilesPrefix) || info.name.size() <= kFilesPrefix.size())
                continue;
            if (info.uncompressedSize > quint64(limits.file))
                throw BackupFormatException(BackupMessages::entryTooLarge(info.name));
            bundle.files.push_back({info.name.mid(kFilesPrefix.size()), qint64(info.uncompressedSize)});
        }
    } catch (const BackupFormatException &) {
        throw;
    } catch (...) {
        throw BackupFormatException(BackupMessages::damagedData());
    }
    return bundle;
}

BackupArchiveReader::BackupArchiveReader(const QString &archivePath, const BackupLimits &limits)
    : m_zip(openArchive(archivePath)), m_limits(limits)
{
}

BackupArchiveReader::~BackupArchiveReader() = default;

void BackupArchiveReader::copyFile(const QString &key, QIODevice &out, const std::function<void(const QByteArray &)> &sink)
{
    const QString name = kFilesPrefix + key;
    if (!m_zip->setCurrentFile(name, QuaZip::csSensitive))
        throw BackupFormatException(BackupMessages::damagedData());
    QuaZipFileInfo64 info;
    if (!m_zip->getCurrentFileInfo(&info))
        throw BackupFormatException(BackupMessages::damagedData());
    const qint64 limit = std::min<qint64>(qint64(info.uncompressedSize), m_limits.file);
    inflateCurrent(*m_zip, name, limit, BackupMessages::damagedData(), [&](const QByteArray &chunk) {
        if (out.write(chunk) != chunk.size())
            throw std::runtime_error("the restored file cannot be written");
        if (sink)
            sink(chunk);
    });
}
