#include "core/backup/backup_files.h"

#include "core/attachments/attachment_store.h"
#include "core/db/attachments_table.h"
#include "core/models/json_fields.h"
#include "core/platform/app_paths.h"
#include "core/platform/json_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>

#include <memory>
#include <stdexcept>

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

// True when both files hold the same bytes.
bool sameContent(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        const QByteArray left = first.read(1024 * 1024);
        if (left.isEmpty() || second.read(left.size()) != left)
            return false;
    }
    return true;
}

QString reasonOf(BackupFileCheck check)
{
    switch (check) {
    case BackupFileCheck::sizeMismatch:
        return QStringLiteral("文件不完整：实际大小与备份中记录的大小不符");
    case BackupFileCheck::crcMismatch:
        return QStringLiteral("文件已损坏：校验（CRC）不一致");
    case BackupFileCheck::unreadable:
        return QStringLiteral("文件无法从备份中读出");
    case BackupFileCheck::notWritten:
    case BackupFileCheck::ok:
    case BackupFileCheck::largerThanRecorded:
        break;
    }
    return QStringLiteral("文件无法写入附件文件夹");
}

// True when name is one plain component that stays inside the folder.
bool staysInside(const QDir &folder, const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':')))
        return false;
    const QString target = QDir::cleanPath(folder.absoluteFilePath(name));
    return QFileInfo(target).absolutePath() == QDir::cleanPath(folder.absolutePath());
}

// Where a restored file of the wanted name goes: the name itself when free or holding the
// same bytes as the restored copy; else the first free "<base>-<n><ext>".
QString placeFor(const QDir &folder, const QString &name, const QString &copy, bool *reuse)
{
    *reuse = false;
    const QString wanted = folder.absoluteFilePath(name);
    if (!QFileInfo::exists(wanted))
        return wanted;
    if (sameContent(wanted, copy)) {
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

const QString kRestorePrefix = QStringLiteral(".restore-");
const QString kJournalPrefix = QStringLiteral(".import-");
const QString kJournalSuffix = QStringLiteral(".journal");

QString journalLockPath(const QString &journalPath)
{
    return journalPath + QStringLiteral(".lock");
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

QString attachmentDisplayName(const BackupBundle &bundle, qint64 id)
{
    const auto names = bundle.attachmentNames.constFind(id);
    if (names != bundle.attachmentNames.cend() && !names->name.isEmpty())
        return names->name;
    return QStringLiteral("attachment-%1").arg(id);
}

QString attachmentFileName(const BackupBundle &bundle, qint64 id)
{
    const auto names = bundle.attachmentNames.constFind(id);
    if (names != bundle.attachmentNames.cend()) {
        const QString name = lastPathComponent(names->localFile);
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String(".."))
            return name;
    }
    return QStringLiteral("a%1").arg(id) + safeExtOf(attachmentDisplayName(bundle, id));
}

RestoreJournal::RestoreJournal(const QString &folder)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    // A named file from the start (a temporary file may have no name until it is closed),
    // locked before it exists.
    for (int attempt = 0; attempt < 8 && !m_file; ++attempt) {
        const QString name = kJournalPrefix + QString::number(QDateTime::currentMSecsSinceEpoch(), 36)
                             + QLatin1Char('-') + QString::number(QRandomGenerator::global()->generate(), 36)
                             + kJournalSuffix;
        const QString path = QDir(folder).absoluteFilePath(name);
        auto lock = std::make_unique<QLockFile>(journalLockPath(path));
        if (!lock->tryLock(0))
            continue;
        auto file = std::make_unique<QFile>(path);
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_lock = std::move(lock);
            m_file = std::move(file);
        }
    }
}

RestoreJournal::~RestoreJournal() = default;

void RestoreJournal::note(const QString &path)
{
    if (!m_file)
        return;
    m_file->write(path.toUtf8() + '\n');
    m_file->flush();
}

void RestoreJournal::discard()
{
    if (!m_file)
        return;
    m_file->close();
    QFile::remove(m_file->fileName());
    m_file.reset();
    m_lock.reset();
}

namespace {

// The files attachment rows point at, as clean paths.
QSet<QString> claimedPaths(SqlConnection &connection)
{
    QSet<QString> claimed;
    for (const Attachment &row : selectRows<AttachmentsTable>(connection)) {
        if (!row.path().isEmpty())
            claimed.insert(QDir::cleanPath(row.path()));
    }
    return claimed;
}

}  // namespace

int keepClaimedRestoredFiles(SqlConnection &connection, const RestoredFiles &restored)
{
    const QSet<QString> claimed = claimedPaths(connection);
    for (const QString &path : restored.created) {
        if (!claimed.contains(QDir::cleanPath(path)))
            QFile::remove(path);
    }
    int kept = 0;
    for (const QString &path : restored.paths) {
        if (claimed.contains(QDir::cleanPath(path)))
            ++kept;
    }
    return kept;
}

void settleRestoreJournals(SqlConnection &connection, const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QStringList journals =
        dir.entryList({kJournalPrefix + QLatin1Char('*') + kJournalSuffix}, QDir::Files | QDir::Hidden | QDir::System);
    if (journals.isEmpty())
        return;
    const QSet<QString> claimed = claimedPaths(connection);
    for (const QString &name : journals) {
        QFile journal(dir.absoluteFilePath(name));
        // Held by an import under way in another process; a killed one's lock is stale.
        QLockFile lock(journalLockPath(journal.fileName()));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        if (journal.open(QIODevice::ReadOnly)) {
            while (!journal.atEnd()) {
                const QString path = QString::fromUtf8(journal.readLine()).trimmed();
                if (!path.isEmpty() && !claimed.contains(QDir::cleanPath(path)) && QFileInfo(path).isFile())
                    QFile::remove(path);
            }
            journal.close();
        }
        QFile::remove(journal.fileName());
    }
}

RestoredFiles restoreBackupFiles(const BackupBundle &bundle, const std::optional<QString> &directory,
                                 const BackupProgress &progress, const BackupFileFallback &fallback,
                                 RestoreJournal *journal)
{
    RestoredFiles restored;
    if (bundle.files.empty())
        return restored;
    const QDir folder(directory.value_or(QString()));
    const bool usable = directory && !directory->isEmpty() && folder.mkpath(QStringLiteral("."));
    // Where an entry is inflated when the attachment folder cannot take it.
    const QString spare = AppPaths::tempDir();
    qint64 total = 0;
    for (const BackupFileEntry &entry : bundle.files)
        total += entry.size;
    qint64 done = 0;

    std::unique_ptr<QTemporaryFile> temporary;
    // The file being written in place, under its own name.
    std::unique_ptr<QFile> direct;
    QString name;
    std::optional<qint64> id;
    const auto skip = [&restored](const BackupFileEntry &entry, const QString &reason) {
        restored.skipped.push_back({entry.key, reason});
    };
    const auto restoredAt = [&](const QString &place, bool created) {
        if (created)
            restored.created << place;
        restored.paths.insert(*id, place);
        if (progress)
            progress(done, total);
    };
    const QString unusableReason = QStringLiteral("附件文件夹不可用，文件无法写入");
    // Hands the verified copy to the fallback store; false when that fails too.
    const auto storeElsewhere = [&](const BackupFileEntry &entry) {
        QByteArray bytes;
        if (fallback && temporary->open() && temporary->seek(0)) {
            bytes = temporary->readAll();
            if (temporary->error() != QFileDevice::NoError)
                bytes.clear();
        }
        temporary.reset();
        if (!fallback || bytes.size() != entry.size) {
            skip(entry, usable ? reasonOf(BackupFileCheck::notWritten) : unusableReason);
            return;
        }
        try {
            const QString place = fallback(bytes, attachmentDisplayName(bundle, *id));
            if (place.isEmpty())
                throw std::runtime_error("not stored");
            if (journal)
                journal->note(place);
            restoredAt(place, true);
        } catch (...) {
            skip(entry, usable ? reasonOf(BackupFileCheck::notWritten) : unusableReason);
        }
    };
    bool spareMade = false;
    const auto openTemporary = [&](const QString &inFolder) {
        if (inFolder == spare && !spareMade)
            spareMade = QDir().mkpath(inFolder);
        temporary = std::make_unique<QTemporaryFile>(
            QDir(inFolder).absoluteFilePath(kRestorePrefix + QStringLiteral("XXXXXX")));
        return temporary->open();
    };
    // A name that is free is written in place, the file its owner's alone: noted in the
    // journal first and made only if still free, so what an import killed midway left is
    // found at the next start. A taken name goes through a temporary copy (placeFor), and so
    // does every file when the journal could not be made (only temporary copies are found
    // without it).
    const auto openDirect = [&](const QString &path) {
        if ((journal && !journal->active()) || QFileInfo::exists(path))
            return false;
        if (journal)
            journal->note(path);
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return false;
        direct = std::move(file);
        return true;
    };
    // The ids whose entry came already: a later entry of the same name is passed by, so no
    // second copy is written that nothing would point at.
    QSet<qint64> met;
    const auto target = [&](const BackupFileEntry &entry) -> QIODevice * {
        done += entry.size;
        id = decimalId(entry.key);
        if (!id || met.contains(*id))
            return nullptr;
        met.insert(*id);
        name = attachmentFileName(bundle, *id);
        if (usable && !staysInside(folder, name)) {
            skip(entry, QStringLiteral("文件名无效，未恢复"));
            return nullptr;
        }
        if (usable && openDirect(folder.absoluteFilePath(name)))
            return direct.get();
        if ((usable && openTemporary(folder.absolutePath())) || (fallback && openTemporary(spare)))
            return temporary.get();
        temporary.reset();
        skip(entry, usable ? reasonOf(BackupFileCheck::notWritten) : unusableReason);
        return nullptr;
    };
    const auto finishedDirect = [&](const BackupFileEntry &entry, BackupFileCheck check) {
        const QString place = direct->fileName();
        direct->close();
        if (check == BackupFileCheck::ok && direct->error() != QFileDevice::NoError)
            check = BackupFileCheck::notWritten;
        direct.reset();
        if (check != BackupFileCheck::ok) {
            QFile::remove(place);
            skip(entry, reasonOf(check));
            return;
        }
        restoredAt(place, true);
    };
    const auto finished = [&](const BackupFileEntry &entry, BackupFileCheck check) {
        if (direct)
            return finishedDirect(entry, check);
        if (check == BackupFileCheck::ok && !temporary->flush())
            check = BackupFileCheck::notWritten;
        if (check != BackupFileCheck::ok) {
            skip(entry, reasonOf(check));
            temporary.reset();
            return;
        }
        temporary->close();
        const bool inFolder =
            usable && QFileInfo(temporary->fileName()).absolutePath() == QDir::cleanPath(folder.absolutePath());
        if (!inFolder) {
            storeElsewhere(entry);
            return;
        }
        bool reuse = false;
        const QString place = placeFor(folder, name, temporary->fileName(), &reuse);
        if (!reuse) {
            if (journal)
                journal->note(place);
            if (!temporary->rename(place)) {
                storeElsewhere(entry);
                return;
            }
            temporary->setAutoRemove(false);
        }
        temporary.reset();
        restoredAt(place, !reuse);
    };
    try {
        BackupArchiveReader(bundle.archivePath, bundle.limits).forEachFile(target, finished);
    } catch (...) {
        temporary.reset();
        if (direct) {
            const QString partial = direct->fileName();
            direct.reset();
            QFile::remove(partial);
        }
        removeRestoredFiles(restored);
        throw;
    }
    return restored;
}

void removeRestoredFiles(const RestoredFiles &restored)
{
    for (const QString &path : restored.created)
        QFile::remove(path);
}

void removeUnfinishedBackupFiles(const QString &tempDir, const QString &attachmentsDir)
{
    const auto removeMatching = [](const QString &directory, const QString &pattern) {
        if (directory.isEmpty())
            return;
        const QDir folder(directory);
        for (const QString &name : folder.entryList({pattern}, QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(folder.absoluteFilePath(name));
    };
    removeMatching(tempDir, QStringLiteral("*.part"));
    removeMatching(attachmentsDir, kRestorePrefix + QLatin1Char('*'));
}
