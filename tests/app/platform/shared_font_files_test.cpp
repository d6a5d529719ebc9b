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

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// How many times each font file is mapped into this process, by file.
QHash<QString, int> sharedFontMappingCounts()
{
    QHash<QString, int> counts;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return counts;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path < 0)
            continue;
        const QString file = QFile::decodeName(line.mid(path));
        for (const QLatin1StringView suffix : {QLatin1StringView(".ttc"), QLatin1StringView(".ttf"), QLatin1StringView(".otf")}) {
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
    if (std::none_of(families.begin(), families.end(), [](const QString &family) { return QFontDatabase::hasFamily(family); }))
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
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&] {
            mappingsWhileBothHoldFaces = sharedFontMappingCounts();
        }, Qt::BlockingQueuedConnection);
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
