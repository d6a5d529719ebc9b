#pragma once

#include "core/backup/backup_service.h"
#include "core/db/task_dao.h"
#include "core/db/settings_row.h"
#include "core/platform/preference_store.h"
#include "support/wait_for.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <gtest/gtest.h>

#include <memory>

// One device: a database, a preference store, an attachment folder and its backup service,
// all under one folder of the test's home.
struct BackupDevice
{
    BackupDevice(const TempHome &home, const QString &name, const Clock &clock)
        : folder(madeFolder(home.filePath(name))),
          db(std::make_unique<DatabaseExecutor>(folder + QStringLiteral("/ledra.sqlite3")), clock),
          prefs(folder + QStringLiteral("/prefs.json")),
          service(db, prefs, [this] { return account; }, [this] { return std::optional<QString>(files()); },
                  [] { return QStringLiteral("2.0.0+7"); })
    {
    }

    QString files() const { return folder + QStringLiteral("/attachments"); }

    // A file in the attachment folder with the bytes.
    QString putFile(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(files());
        QFile file(files() + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    void setSetting(const QString &key, const QString &value)
    {
        waitFor(db.run([key, value](SqlConnection &c) { writeSettingValue(c, key, value); }));
    }

    static QString madeFolder(const QString &path)
    {
        QDir().mkpath(path);
        return path;
    }

    QString folder;
    AppDatabase db;
    PreferenceStore prefs;
    BackupAccountInfo account{QStringLiteral("张三"), 7, false};
    BackupService service;
};

using ArchiveEntries = std::vector<std::pair<QString, QByteArray>>;

// Writes a ZIP of exactly the entries given (in order) to the path; gives the path.
inline QString writeTestArchive(const QString &path, const ArchiveEntries &entries)
{
    QuaZip zip(path);
    EXPECT_TRUE(zip.open(QuaZip::mdCreate));
    for (const auto &[name, bytes] : entries) {
        QuaZipFile file(&zip);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)));
        file.write(bytes);
        file.close();
    }
    zip.close();
    return path;
}

// The lower-case hex SHA-256 of the bytes, as checksum.txt holds it.
inline QByteArray checksumOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A fixed moment for every clock of a test.
inline QDateTime backupTestNow()
{
    return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
}
