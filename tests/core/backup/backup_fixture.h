#pragma once

#include "core/backup/backup_service.h"
#include "core/calendar/duty_roster_store.h"
#include "core/db/task_dao.h"
#include "core/db/settings_row.h"
#include "core/platform/preference_store.h"
#include "support/wait_for.h"
#include "support/qt_printers.h"
#include "support/utf8_text.h"
#include "support/temp_home.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

// One device: a database, a preference store, an attachment folder and its backup service,
// all under one folder of the test's home.
struct BackupDevice
{
    BackupDevice(const TempHome &home, const QString &name, const Clock &clock)
        : folder(madeFolder(home.filePath(name))),
          db(std::make_unique<DatabaseExecutor>(folder + QStringLiteral("/ledra.sqlite3")), clock),
          prefs(folder + QStringLiteral("/prefs.json")), roster(prefs, clock, [&clock] { return clock.now().date(); }),
          service(
              db, prefs, [this] { return account; }, [this] { return std::optional<QString>(files()); },
              [] { return QStringLiteral("2.0.0+7"); })
    {
        service.setDutyRosterStore(&roster);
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
    DutyRosterStore roster;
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

// CRC-32 as ZIP entries carry it.
inline quint32 zipCrc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// An entry written as it is, declaring the size and CRC given (which may lie): stored (method
// 0, bytes as they are) or deflated (method Z_DEFLATED, bytes a raw Deflate stream, such as
// rawDeflate gives).
struct RawEntry
{
    QString name;
    QByteArray bytes;
    qint64 declaredSize;
    quint32 crc;
    int method = 0;
};

// The bytes as a raw Deflate stream, as a deflated ZIP entry holds them.
inline QByteArray rawDeflate(const QByteArray &bytes)
{
    // qCompress gives the length (4 bytes) and a zlib stream: a 2-byte header, the Deflate
    // stream, a 4-byte checksum.
    return qCompress(bytes, 9).mid(6).chopped(4);
}

// Appends the raw entries to the archive at the path.
inline void appendRawEntries(const QString &path, const std::vector<RawEntry> &entries)
{
    QuaZip zip(path);
    ASSERT_TRUE(zip.open(QuaZip::mdAdd));
    for (const RawEntry &entry : entries) {
        QuaZipNewInfo info(entry.name);
        info.uncompressedSize = quint64(entry.declaredSize);
        QuaZipFile file(&zip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly, info, nullptr, entry.crc, entry.method, 0, true));
        file.write(entry.bytes);
        file.close();
    }
    zip.close();
}

// The lower-case hex SHA-256 of the bytes, as checksum.txt holds it.
inline QByteArray checksumOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The records of a checked archive, section by section, in document order.
inline std::map<BackupSection, std::vector<OrderedJson>> recordsOf(const BackupBundle &bundle)
{
    std::map<BackupSection, std::vector<OrderedJson>> records;
    forEachBackupRecord(
        bundle, [&records](BackupSection section, const OrderedJson &record) { records[section].push_back(record); });
    return records;
}

// A backup document of format 1 whose "data" holds every section: the ones given in
// sections (the text of their members, such as R"("tasks":[{"id":1}])") and empty ones for
// the rest, then "kv" unless given.
inline QByteArray backupDocumentWith(const QByteArray &sections, const QByteArray &header = {})
{
    QByteArray data = sections;
    for (const char *name : {"tasks", "moduleItems", "attachments", "cabinetTags", "taskLogs", "deletedRecords"}) {
        if (!sections.contains(QByteArray("\"") + name + "\":"))
            data += QByteArray(data.isEmpty() ? "" : ",") + "\"" + name + "\":[]";
    }
    if (!sections.contains("\"kv\":"))
        data += ",\"kv\":{}";
    const QByteArray top = header.isEmpty() ? QByteArray(R"("formatVersion":1,"schemaVersion":10)") : header;
    return "{" + top + ",\"data\":{" + data + "}}";
}

// Makes the database refuse to write a task named "坏" (a write failing midway, as a full disk
// or a damaged file would): an import that meets such a record fails and rolls back.
inline void refuseBadTasks(AppDatabase &db)
{
    waitFor(db.run([](SqlConnection &c) {
        c.execute(QStringLiteral("CREATE TRIGGER refuse_bad_task BEFORE INSERT ON tasks WHEN NEW.name = '坏' "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }));
}

inline void PrintTo(const TableDiff &d, std::ostream *os)
{
    *os << "{added " << d.added << ", updated " << d.updated << ", unchanged " << d.unchanged << ", localOnly "
        << d.localOnly << ", skipped " << d.skipped << "}";
}

inline void PrintTo(const TableChange &c, std::ostream *os)
{
    *os << "{added " << c.added << ", updated " << c.updated << ", skipped " << c.skipped << "}";
}

// A fixed moment for every clock of a test.
inline QDateTime backupTestNow()
{
    return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
}
