// Which outside files get in: one table for the names and sizes, judged the same way for
// dropped files (read, then imported) and for shared-in files (staged), and one table for
// the limits of a shared-in delivery. Large files are sparse, so nothing here writes them.
#include "core/attachments/attachment_upload_service.h"
#include "core/devices/external_attachment_importer.h"
#include "core/files/external_file_rules.h"
#include "core/devices/external_input.h"
#include "core/devices/share_in_store.h"
#include "core/platform/preference_store.h"
#include "fake_task_attachment_rows.h"
#include "support/file_fixtures.h"
#include "support/wait_for.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

constexpr qint64 kHuge = 3LL * 1024 * 1024 * 1024;  // 3 GiB

// What became of a file.
enum class Fate { imported, oversized, refused, skipped };

const char *fateName(Fate fate)
{
    switch (fate) {
    case Fate::imported:
        return "imported";
    case Fate::oversized:
        return "oversized";
    case Fate::refused:
        return "refused";
    case Fate::skipped:
        return "skipped";
    }
    return "?";
}

struct ScreeningCase
{
    const char *name;
    qint64 size;
    Fate dropped;   // read from a drop, then imported
    Fate sharedIn;  // staged from a shared-in delivery
};

const ScreeningCase kScreeningCases[] = {
    {"report.pdf", 20'971'520, Fate::imported, Fate::imported},
    {"report.pdf", 20'971'521, Fate::oversized, Fate::oversized},
    {"movie.mp4", kHuge, Fate::oversized, Fate::oversized},
    {"installer.exe", kHuge, Fate::refused, Fate::refused},
    {"setup.EXE", 10, Fate::refused, Fate::refused},
    {"run.sh", 10, Fate::refused, Fate::refused},
    {"tool.AppImage", 10, Fate::refused, Fate::refused},
    {"lib.dylib", 10, Fate::refused, Fate::refused},
    {" a.exe ", 10, Fate::refused, Fate::refused},
    {".hidden", 10, Fate::refused, Fate::refused},
    {"README", 10, Fate::imported, Fate::imported},
    {"archive.tar.gz", 10, Fate::imported, Fate::imported},
    {"photo.JPG", 1, Fate::imported, Fate::imported},
    {"empty.txt", 0, Fate::imported, Fate::skipped},
};

// The fate of a single file from the counts of its import or delivery.
Fate fateOf(int added, int oversized, int refused)
{
    if (added == 1)
        return Fate::imported;
    if (oversized == 1)
        return Fate::oversized;
    if (refused == 1)
        return Fate::refused;
    return Fate::skipped;
}

// The peak memory of the process so far, in bytes.
qint64 peakMemory()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

class ExternalScreeningTest : public ::testing::Test
{
protected:
    TempHome home;
    QTemporaryDir outside;
    PreferenceStore prefs{home.filePath(QStringLiteral("prefs.json"))};
    FixedClock clock{1741478759123456};

    // A file of the given size whose content is a hole: no disk space, no writing.
    QString sparseFile(const QString &name, qint64 size)
    {
        const QString path = outside.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return path;
    }
};

}  // namespace

TEST_F(ExternalScreeningTest, NamesAndSizesDecideTheFateOfDroppedAndSharedInFiles)
{
    FakeTaskAttachmentRows rows;
    NoAttachmentUpload upload;
    ExternalAttachmentImporter importer(rows, upload);
    ShareInStore store(prefs, defaultShareInStoreBytes, clock);
    const qint64 peakBefore = peakMemory();

    for (const ScreeningCase &c : kScreeningCases) {
        SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(c.size) + " bytes");
        const QString name = QString::fromUtf8(c.name);
        const QString path = sparseFile(name, c.size);

        const QList<ExternalDroppedFile> read = readDroppedFiles({path}).files;
        const ExternalImportOutcome imported =
            read.isEmpty() ? ExternalImportOutcome{} : settled(importer.importFiles(read, 7)).result();
        EXPECT_STREQ(fateName(fateOf(imported.imported, imported.oversized, imported.refused)), fateName(c.dropped));
        for (const ExternalDroppedFile &file : read) {
            EXPECT_EQ(file.size, c.size);
            EXPECT_EQ(file.read, c.dropped == Fate::imported);
        }

        const ShareInAbsorbOutcome staged =
            settled(store.absorb({{QStringLiteral("id"), path, name.trimmed(), QString()}})).result();
        EXPECT_STREQ(fateName(fateOf(staged.added, staged.oversized, staged.refused)), fateName(c.sharedIn));

        EXPECT_EQ(screenExternalFile(name, c.size) == ExternalFileVerdict::accepted,
                  c.sharedIn == Fate::imported || c.sharedIn == Fate::skipped);
        QFile::remove(path);
    }
    // The 3 GiB files were judged by their size alone: they never entered memory.
    EXPECT_LT(peakMemory() - peakBefore, 1024LL * 1024 * 1024);
}

TEST_F(ExternalScreeningTest, BlankAndDottedNamesAreJudgedAfterTrimming)
{
    for (const char *refused : {"", "   ", ".env", "a.exe", "x.PS1", "y.Command", "z.scpt"})
        EXPECT_FALSE(externalFileAllowed(QString::fromUtf8(refused))) << refused;
    for (const char *allowed : {"README", "name.", "report.pdf", "a.exe.txt", "shell.shx"})
        EXPECT_TRUE(externalFileAllowed(QString::fromUtf8(allowed))) << allowed;
}

TEST_F(ExternalScreeningTest, ADeliveryStagesAtMostTenEntriesAndTheStoreHoldsAtMostAHundred)
{
    const struct
    {
        int stored;
        int delivered;
        int refusedFirst;               // leading entries with executable names
        ShareInAbsorbOutcome expected;  // the counts; every entry left out is named
    } cases[] = {
        {0, 12, 0, {10, 0, 0, 2, 0, {}}}, {98, 5, 0, {2, 0, 0, 3, 0, {}}},
        {100, 1, 0, {0, 0, 0, 1, 0, {}}}, {0, 12, 3, {7, 3, 0, 2, 0, {}}},  // refused entries count among the first ten
        {97, 6, 2, {3, 2, 0, 1, 0, {}}},                                    // refused entries take no room
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " stored, " << c.delivered << " delivered");
        QList<ShareInItem> existing;
        for (int i = 0; i < c.stored; ++i)
            existing.append({QStringLiteral("e%1").arg(i), QStringLiteral("e.pdf"), QStringLiteral("/x"), {}, 1, 0});
        prefs.setString(kShareInItemsKey, ShareInItem::listToJson(existing));

        QList<ShareInIncoming> delivery;
        for (int i = 0; i < c.delivered; ++i) {
            const QString name = QStringLiteral("r%1_%2.%3").arg(round).arg(i).arg(i < c.refusedFirst ? "bat" : "pdf");
            const QString path = outside.filePath(name);
            writeFile(path, "x");
            delivery.append({QStringLiteral("d%1").arg(i), path, name, QString()});
        }
        ShareInStore store(prefs, defaultShareInStoreBytes, clock);
        ShareInAbsorbOutcome got = settled(store.absorb(delivery)).result();
        // Not staged: the refused names first among the first ten, then the rest in order.
        QList<ShareInRefusal> leftOut;
        for (int i = 0; i < c.refusedFirst; ++i)
            leftOut.append({delivery[i].name, QStringLiteral("类型受限")});
        for (int i = c.refusedFirst + c.expected.added; i < c.delivered; ++i) {
            leftOut.append(
                {delivery[i].name, i >= kShareInMaxPerDelivery ? kShareInDeliveryLimitReason : kShareInFullReason});
        }
        EXPECT_EQ(std::exchange(got.refusals, {}), leftOut);
        EXPECT_EQ(got, c.expected);
        const QList<ShareInItem> items = store.items();
        EXPECT_EQ(items.size(), c.stored + c.expected.added);
        // The staged ones are the first acceptable entries, in delivery order.
        for (int i = 0; i < c.expected.added; ++i)
            EXPECT_TRUE(items[c.stored + i].id.startsWith(QStringLiteral("d%1_").arg(c.refusedFirst + i)));
        ++round;
    }
}
