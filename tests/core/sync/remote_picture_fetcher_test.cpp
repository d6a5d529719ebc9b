// Pictures that exist only on the service: fetched through the service client with the
// sign-in header into the bounded cache, read from the cache without the network afterwards,
// and never asked for without a token.
#include "core/sync/remote_picture_fetcher.h"

#include "support/file_fixtures.h"
#include "support/service_harness.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString kPictureUser = QStringLiteral("clerk");

class RemotePictureFetcherTest : public ::testing::Test
{
protected:
    RemotePictureFetcherTest()
    {
        harness.service().seedAccount(kPictureUser, QStringLiteral("secret-pass-1"));
        token = harness.service().issueToken(kPictureUser);
    }

    void signIn() { waitFor(harness.tokens().save(token, QStringLiteral("{}"))); }

    QString cacheFolder() const { return home.filePath(QStringLiteral("pictures")); }

    TempHome home;
    ServiceHarness harness;
    QString token;
};

TEST_F(RemotePictureFetcherTest, APictureOnlyOnTheServiceComesWithTheHeaderAndIsThenReadFromTheCache)
{
    signIn();
    const QByteArray bytes = pictureBytes(QSize(40, 30));
    const QString remote = harness.service().putFile(kPictureUser, QStringLiteral("png"), bytes);
    RemotePictureFetcher fetcher(harness.client(), harness.tokens(), RemotePictureCache(cacheFolder()));

    const QString path = waitFor(fetcher.picturePath(remote));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
    EXPECT_TRUE(path.startsWith(cacheFolder()));

    const QList<StandInService::Request> asked = harness.service().requestsTo(remote);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().header("Authorization"), "Bearer " + token.toUtf8());
    EXPECT_TRUE(asked.front().query.isEmpty());
    EXPECT_FALSE(asked.front().query.toString().contains(token));

    // Asked again (another thumbnail, a later run): the kept copy, no request.
    EXPECT_EQ(waitFor(fetcher.picturePath(remote)), path);
    EXPECT_EQ(harness.service().requestsTo(remote).size(), 1);
}

TEST_F(RemotePictureFetcherTest, NothingIsAskedWithoutATokenOrForAnAddressOfNoStoredFile)
{
    const QString remote = harness.service().putFile(kPictureUser, QStringLiteral("png"), pictureBytes(QSize(4, 4)));
    RemotePictureFetcher fetcher(harness.client(), harness.tokens(), RemotePictureCache(cacheFolder()));
    EXPECT_THROW(waitFor(fetcher.picturePath(remote)), RemotePictureError);
    signIn();
    for (const QString &address : {QStringLiteral("/api/files/../prefs.json"), QStringLiteral("https://x/a.png"),
                                   QStringLiteral("/api/files/a.gif")})
        EXPECT_THROW(waitFor(fetcher.picturePath(address)), RemotePictureError) << address.toStdString();
    EXPECT_TRUE(harness.service().requests().isEmpty());
}

TEST_F(RemotePictureFetcherTest, AFileTheServiceRefusesFailsAndIsAskedForAgainNextTime)
{
    signIn();
    RemotePictureFetcher fetcher(harness.client(), harness.tokens(), RemotePictureCache(cacheFolder()));
    const QString missing = QStringLiteral("/api/files/abc123.png");
    EXPECT_ANY_THROW(waitFor(fetcher.picturePath(missing)));
    EXPECT_ANY_THROW(waitFor(fetcher.picturePath(missing)));
    EXPECT_EQ(harness.service().requestsTo(missing).size(), 2);
    EXPECT_EQ(RemotePictureCache(cacheFolder()).sizeBytes(), 0);
}

TEST(RemotePictureCacheBound, StoringPastTheCapDropsTheLeastRecentlyUsedCopies)
{
    TempHome home;
    const QString folder = home.filePath(QStringLiteral("pictures"));
    const RemotePictureCache cache(folder, 3'000);
    const QByteArray kilobyte(1'000, 'x');
    for (const char *name : {"a.png", "b.png", "c.png"})
        ASSERT_TRUE(cache.store(QString::fromLatin1(name), kilobyte));
    // Three copies used an hour, two hours and three hours ago; then a is used again now.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int hoursAgo = 3;
    for (const char *name : {"a.png", "b.png", "c.png"}) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(now.addSecs(-3600 * hoursAgo--), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(cache.find(QStringLiteral("a.png")));

    ASSERT_TRUE(cache.store(QStringLiteral("d.png"), kilobyte));
    EXPECT_LE(cache.sizeBytes(), cache.capBytes());
    EXPECT_TRUE(cache.find(QStringLiteral("a.png")));
    EXPECT_FALSE(cache.find(QStringLiteral("b.png")));
    EXPECT_TRUE(cache.find(QStringLiteral("c.png")));
    EXPECT_TRUE(cache.find(QStringLiteral("d.png")));

    // A picture larger than the whole cache is not kept and drops nothing.
    EXPECT_FALSE(cache.store(QStringLiteral("huge.png"), QByteArray(3'001, 'x')));
    EXPECT_EQ(cache.sizeBytes(), 3'000);
}

}  // namespace
