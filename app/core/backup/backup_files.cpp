#include "core/backup/backup_files.h"

#include "core/attachments/attachment_store.h"
#include "core/models/json_fields.h"
#include "core/platform/json_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace {

std::optional<qint64> decimalId(const QString &key)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(key).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 id = key.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

// True when name is one plain component that stays inside the folder.
bool staysInside(const QDir &folder, const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return false;
    const QString target = QDir::cleanPath(folder.absoluteFilePath(name));
    return QFileInfo(target).absolutePath() == QDir::cleanPath(folder.absolutePath());
}

// Where a restored file of the wanted name goes: the name itself when free or holding the
// same bytes; else the first free "<base>-<n><ext>".
QString placeFor(const QDir &folder, const QString &name, const QByteArray &digest, bool *reuse)
{
    *reuse = false;
    const QString wanted = folder.absoluteFilePath(name);
    if (!QFileInfo::exists(wanted))
        return wanted;
    if (sha256Of(wanted) == digest) {
        *reuse = true;
        return wanted;
    }
    const QString ext = safeExtOf(name);
    const QString base = name.left(name.size() - ext.size());
    for (int n = 1;; ++n) {
        const QString candidate = folder.absoluteFilePath(QStringLiteral("%1-%2%3").arg(base).arg(n).arg(ext));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

}  // namespace

std::optional<QString> resolveBackupAttachmentsDir()
{
    const QString directory = attachmentsDir();
    if (directory.isEmpty() || !QDir().mkpath(directory))
        return std::nullopt;
    return directory;
}

QString safeExtOf(const QString &name)
{
    static const QRegularExpression safe(QStringLiteral("^\\.[A-Za-z0-9]{1,10}$"));
    const QString last = lastPathComponent(name);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {};
    const QString ext = last.mid(dot);
    return safe.match(ext).hasMatch() ? ext : QString();
}

const OrderedJson *findRecordById(const std::vector<OrderedJson> &records, qint64 id)
{
    for (const OrderedJson &record : records) {
        const OrderedJson *value = JsonText::member(record, "id");
        if (value && value->is_number() && JsonFields::truncatedInteger(*value) == id)
            return &record;
    }
    return nullptr;
}

QString attachmentDisplayName(const BackupBundle &bundle, qint64 id)
{
    const OrderedJson *record = findRecordById(bundle.attachments, id);
    const OrderedJson *name = record ? JsonText::member(*record, "name") : nullptr;
    if (name && name->is_string() && !name->get_ref<const std::string &>().empty())
        return JsonText::textForm(*name);
    return QStringLiteral("attachment-%1").arg(id);
}

QString attachmentFileName(const BackupBundle &bundle, qint64 id)
{
    const OrderedJson *record = findRecordById(bundle.attachments, id);
    const OrderedJson *localFile = record ? JsonText::member(*record, "localFile") : nullptr;
    if (localFile && localFile->is_string()) {
        const QString name = lastPathComponent(JsonText::textForm(*localFile));
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
            return name;
    }
    return QStringLiteral("a%1").arg(id) + safeExtOf(attachmentDisplayName(bundle, id));
}

QHash<qint64, QString> restoreBackupFiles(const BackupBundle &bundle, const QString &directory,
                                          const BackupProgress &progress)
{
    QHash<qint64, QString> restored;
    if (bundle.files.empty())
        return restored;
    const QDir folder(directory);
    if (!folder.mkpath(QStringLiteral(".")))
        return restored;
    qint64 total = 0;
    for (const BackupFileEntry &entry : bundle.files)
        total += entry.size;
    qint64 done = 0;

    BackupArchiveReader reader(bundle.archivePath, bundle.limits);
    for (const BackupFileEntry &entry : bundle.files) {
        done += entry.size;
        const std::optional<qint64> id = decimalId(entry.key);
        const QString name = id ? attachmentFileName(bundle, *id) : QString();
        if (!id || !staysInside(folder, name))
            continue;
        QTemporaryFile temporary(folder.absoluteFilePath(QStringLiteral(".restore-XXXXXX")));
        if (!temporary.open())
            continue;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        try {
            reader.copyFile(entry.key, temporary, [&hash](const QByteArray &chunk) { hash.addData(chunk); });
        } catch (const BackupFormatException &) {
            throw;
        } catch (const std::exception &) {
            continue;  // this file cannot be written; the others still can
        }
        if (!temporary.flush())
            continue;
        bool reuse = false;
        const QString target = placeFor(folder, name, hash.result(), &reuse);
        if (!reuse) {
            temporary.close();
            if (!temporary.rename(target))
                continue;
            temporary.setAutoRemove(false);
        }
        restored.insert(*id, target);
        if (progress)
            progress(done, total);
    }
    return restored;
}
