#include "design_system/theme_data.h"
#include "platform/shared_font_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// How many times each font file is mapped into this process, by file. A mapping whose first
// page was written (a collection's header) shows as two adjacent areas of the same file that
// continue each other; those count once.
QHash<QString, int> sharedFontMappingCounts()
{
    QHash<QString, int> counts;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return counts;
    QString lastFile;
    quint64 lastEnd = 0;
    quint64 lastOffsetEnd = 0;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path < 0)
            continue;
        const QString file = QFile::decodeName(line.mid(path));
        // "start-end perms offset ...", in hexadecimal.
        const QList<QByteArray> fields = line.left(path).simplified().split(' ');
        const QList<QByteArray> range = fields.value(0).split('-');
        const quint64 start = range.value(0).toULongLong(nullptr, 16);
        const quint64 end = range.value(1).toULongLong(nullptr, 16);
        const quint64 offset = fields.value(2).toULongLong(nullptr, 16);
        const bool continues = file == lastFile && start == lastEnd && offset == lastOffsetEnd;
        lastFile = file;
        lastEnd = end;
        lastOffsetEnd = offset + (end - start);
        if (continues)
            continue;
        for (const QLatin1StringView suffix :
             {QLatin1StringView(".ttc"), QLatin1StringView(".ttf"), QLatin1StringView(".otf")}) {
            if (file.endsWith(suffix, Qt::CaseInsensitive))
                ++counts[file];
        }
    }
    return counts;
}

struct SharedFontSample
{
    int weight;
    QString text;
};

// Regular, medium, semibold, bold and extra bold: the weights the screens use, drawn from
// the regular and the bold file.
const SharedFontSample kSharedFontSamples[] = {
    {400, QStringLiteral("从中间列表选择任务 12:30")},
    {500, QStringLiteral("起草第1期工作简报")},
    {600, QStringLiteral("本地模式 跳过")},
    {700, QStringLiteral("工作台 今天 · 12-16 周三")},
    {800, QStringLiteral("工作台 Ombrel 1")},
};

// The samples drawn in the text font, one line each, and the family each resolved to.
struct SharedFontPictures
{
    QList<QImage> images;
    QStringList families;
};

SharedFontPictures sharedFontPicturesOf(const QStringList &families)
{
    SharedFontPictures pictures;
    for (const SharedFontSample &sample : kSharedFontSamples) {
        QFont font;
        font.setFamilies(families);
        font.setPixelSize(18);
        font.setWeight(QFont::Weight(sample.weight));
        QImage image(420, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(4, 24), sample.text);
        }
        pictures.images.append(image);
        pictures.families.append(QFontInfo(font).family() + QLatin1Char('/') + QFontInfo(font).styleName());
    }
    return pictures;
}

// Draws the samples on a thread of its own, as the window's render thread reads glyphs from
// a face of its own; the thread's faces go when it ends.
SharedFontPictures sharedFontPicturesOnAnotherThread(const QStringList &families)
{
    SharedFontPictures pictures;
    std::unique_ptr<QThread> thread(QThread::create([&] { pictures = sharedFontPicturesOf(families); }));
    thread->start();
    thread->wait();
    return pictures;
}

}  // namespace

TEST(SharedFontFiles, EveryThreadDrawsFromOneMappingOfEachFileAndTheTextLooksAsFromTheSystemsFiles)
{
    const QStringList families = textFontFamilies();
    if (std::none_of(families.begin(), families.end(),
                     [](const QString &family) { return QFontDatabase::hasFamily(family); }))
        GTEST_SKIP() << "none of the text font families is installed";
    const SharedFontPictures system = sharedFontPicturesOnAnotherThread(families);

    const QStringList files = shareFontFilesOf(families);
    ASSERT_FALSE(files.isEmpty());

    // The GUI thread and a second thread both draw every weight; the files' mappings are
    // counted while both still hold their faces.
    const SharedFontPictures shared = sharedFontPicturesOf(families);
    SharedFontPictures sharedElsewhere;
    QHash<QString, int> mappingsWhileBothHoldFaces;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        sharedElsewhere = sharedFontPicturesOf(families);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { mappingsWhileBothHoldFaces = sharedFontMappingCounts(); },
            Qt::BlockingQueuedConnection);
    }));
    thread->start();
    while (!thread->wait(5))
        QCoreApplication::processEvents();
    // A second call finds every file shared already.
    EXPECT_TRUE(shareFontFilesOf(families).isEmpty());

    // Every shared file is read through its one mapping, and no other font file (the regular
    // weights' included) is opened by each thread on its own.
    for (const QString &file : files)
        EXPECT_EQ(mappingsWhileBothHoldFaces.value(file), 1) << file.toStdString();
    for (auto it = mappingsWhileBothHoldFaces.cbegin(); it != mappingsWhileBothHoldFaces.cend(); ++it)
        EXPECT_LE(it.value(), 1) << it.key().toStdString();
    for (qsizetype i = 0; i < qsizetype(std::size(kSharedFontSamples)); ++i) {
        SCOPED_TRACE(kSharedFontSamples[i].weight);
        EXPECT_EQ(shared.families[i], system.families[i]);
        EXPECT_EQ(shared.images[i], system.images[i]);
        EXPECT_EQ(sharedElsewhere.images[i], system.images[i]);
        EXPECT_NE(shared.images[i], shared.images[0 == i ? 1 : 0]) << "the samples must differ to tell weights apart";
    }
}

namespace {

// A collection's header: 'ttcf', the version, the number of faces and each face's offset.
QByteArray fontCollectionHeader(quint32 version, const QList<quint32> &offsets, const QByteArray &rest = {})
{
    QByteArray header("ttcf");
    const auto append = [&header](quint32 value) {
        char bytes[4];
        qToBigEndian(value, bytes);
        header.append(bytes, 4);
    };
    append(version);
    append(quint32(offsets.size()));
    for (const quint32 offset : offsets)
        append(offset);
    return header + rest;
}

struct KeptFacesCase
{
    const char *name;
    QByteArray data;
    QList<int> faces;
    QByteArray expected;  // null: refused, the data unchanged
};

}  // namespace

TEST(SharedFontFiles, ACollectionsHeaderListsOnlyTheKeptFacesAndAnythingElseIsLeftAlone)
{
    const QList<quint32> ten{52, 320, 588, 856, 1124, 1392, 1660, 1928, 2196, 2464};
    // A version 2 header carries the signature's tag, length and offset after the offsets.
    const QByteArray signature = QByteArray("DSIG") + QByteArray(8, '\x01');
    const KeptFacesCase cases[] = {
        {"one face of ten",
         fontCollectionHeader(0x00010000, ten),
         {2},
         fontCollectionHeader(0x00010000, {588}) + fontCollectionHeader(0, ten).mid(16)},
        {"two faces, in the order asked",
         fontCollectionHeader(0x00010000, {52, 320, 588}),
         {2, 0},
         fontCollectionHeader(0x00010000, {588, 52}) + fontCollectionHeader(0, {52, 320, 588}).mid(20)},
        {"version 2 becomes version 1",
         fontCollectionHeader(0x00020000, {52, 320}, signature),
         {1},
         fontCollectionHeader(0x00010000, {320}) + fontCollectionHeader(0, {52, 320}, signature).mid(16)},
        {"a face the collection lacks", fontCollectionHeader(0x00010000, {52, 320}), {2}, {}},
        {"a negative face", fontCollectionHeader(0x00010000, {52, 320}), {-1}, {}},
        {"no face asked", fontCollectionHeader(0x00010000, {52, 320}), {}, {}},
        {"a single font, not a collection", QByteArray("OTTO") + QByteArray(60, '\0'), {0}, {}},
        {"offsets cut short", fontCollectionHeader(0x00010000, ten).first(40), {1}, {}},
        {"shorter than a header", QByteArray("ttcf\0\1", 6), {0}, {}},
    };
    for (const KeptFacesCase &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray data = c.data;
        const bool kept = keepFontCollectionFaces(data.data(), data.size(), c.faces);
        EXPECT_EQ(kept, !c.expected.isNull());
        EXPECT_EQ(data.toHex(' '), (c.expected.isNull() ? c.data : c.expected).toHex(' '));
    }
}

TEST(SharedFontFiles, OnlyTheFacesThatDrawTheTextFamiliesAreRegistered)
{
    const QStringList families = textFontFamilies();
    if (std::none_of(families.begin(), families.end(),
                     [](const QString &family) { return QFontDatabase::hasFamily(family); }))
        GTEST_SKIP() << "none of the text font families is installed";
    ASSERT_FALSE(shareFontFilesOf(families).isEmpty());

    // Nothing else in this program registers fonts, so the registrations are numbered from 0
    // on; a CJK collection registered whole would add the faces of the other regions too.
    QStringList registered;
    for (int id = 0; !QFontDatabase::applicationFontFamilies(id).isEmpty(); ++id)
        registered += QFontDatabase::applicationFontFamilies(id);
    ASSERT_FALSE(registered.isEmpty());
    for (const QString &family : std::as_const(registered))
        EXPECT_TRUE(families.contains(family, Qt::CaseInsensitive)) << family.toStdString();
}
