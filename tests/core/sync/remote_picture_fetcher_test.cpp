// Pictures that exist only on the service: fetched through the service client with the
// sign-in header into the bounded cache, read from the cache without the network afterwards,
// and never asked for without a token. An answer that is too large, too slow or no picture
// that can be shown is cut off or refused, is never kept, and fails everyone who waits on it.
#include "core/sync/remote_picture_fetcher.h"

#include "support/file_fixtures.h"
#include "support/picture_fixtures.h"
#include "support/service_harness.h"
#include "support/unruly_http_server.h"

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

    // The client pointed at another server (an unruly one), signed in.
    void useServer(const QString &origin)
    {
        ServiceConfig config = harness.config();
        config.apiOrigin = origin;
        harness.restart(config);
        signIn();
    }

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

// The text of the failure the future ended with; empty when it gave a path.
QString failureOf(QFuture<QString> future)
{
    try {
        waitFor(future);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

TEST_F(RemotePictureFetcherTest, AnAnswerTooLargeTooSlowOrNoPictureIsCutOffOrRefusedAndNeverKept)
{
    using Pace = UnrulyHttpServer::Pace;
    using Framing = UnrulyHttpServer::Framing;
    const QByteArray megabyte(1024 * 1024, 'x');
    const qint64 cap = RemotePictureLimits().maxBytes;
    struct Case
    {
        const char *name;
        UnrulyHttpServer::Answer answer;
        const char *text;
        std::chrono::milliseconds wholeAnswer = RemotePictureLimits().wholeAnswer;
    };
    const Case cases[] = {
        {"endless fast",
         {.contentType = "image/png", .body = megabyte, .pace = Pace::endless, .framing = Framing::chunked},
         "云端图片过大，已停止接收"},
        {"oversized body of no length",
         {.contentType = "image/png", .body = QByteArray(cap + 1, 'x'), .framing = Framing::untilClose},
         "云端图片过大，已停止接收"},
        {"huge declared length",
         {.contentType = "image/png", .body = pictureBytes(QSize(4, 4)), .declaredLength = 1'000'000'000},
         "云端图片过大，已停止接收"},
        // Each byte well within the pause limit, the whole answer not within its own: the
        // service is too slow, the network is there.
        {"trickle",
         {.contentType = "image/png", .body = pictureBytes(QSize(40, 30)), .pace = Pace::trickle},
         "服务器发送云端图片太慢，已停止接收，请稍后重试",
         std::chrono::milliseconds(500)},
        // The service's error page, however large or slow, is the service's error.
        {"30 MB error page",
         {.status = 500, .contentType = "text/html", .body = QByteArray(30 << 20, 'x')},
         "云端图片读取失败：服务器返回错误 500"},
        {"endless error page",
         {.status = 503,
          .contentType = "text/html",
          .body = megabyte,
          .pace = Pace::endless,
          .framing = Framing::chunked},
         "云端图片读取失败：服务器返回错误 503"},
        {"trickling error page",
         {.status = 500, .contentType = "text/html", .body = megabyte, .pace = Pace::trickle},
         "云端图片读取失败：服务器返回错误 500",
         std::chrono::milliseconds(500)},
        {"error with the service's message",
         {.status = 404, .body = R"({"ok":false,"error":"文件不存在"})"},
         "云端图片读取失败：服务器返回错误 404（文件不存在）"},
        {"html page",
         {.contentType = "text/html", .body = "<!doctype html><html><body>登录已过期</body></html>"},
         "云端文件不是可显示的图片"},
        {"60000 x 60000 PNG header",
         {.contentType = "image/png", .body = blankPng(QSize(60'000, 60'000), false)},
         "云端图片尺寸过大，无法显示"},
    };
    for (const Case &c : cases) {
        UnrulyHttpServer unruly(c.answer);
        ASSERT_TRUE(unruly.start());
        useServer(unruly.origin());
        RemotePictureLimits limits;
        limits.wholeAnswer = c.wholeAnswer;
        RemotePictureFetcher fetcher(harness.client(), harness.tokens(), RemotePictureCache(cacheFolder()), limits);
        EXPECT_EQ(failureOf(fetcher.picturePath(QStringLiteral("/api/files/abc123.png"))), QString::fromUtf8(c.text))
            << c.name;
        EXPECT_EQ(RemotePictureCache(cacheFolder()).sizeBytes(), 0) << c.name;
        EXPECT_LT(unruly.bytesSent(), cap + UnrulyHttpServer::kConnectionBuffers) << c.name;
    }
}

TEST_F(RemotePictureFetcherTest, AFailedFetchReleasesEveryoneWaitingOnItAndTheNextAskTriesAgain)
{
    // A picture that would take twenty minutes to trickle in.
    UnrulyHttpServer unruly(
        {.contentType = "image/png", .body = QByteArray(60'000, 'x'), .pace = UnrulyHttpServer::Pace::trickle});
    ASSERT_TRUE(unruly.start());
    useServer(unruly.origin());
    RemotePictureLimits limits;
    limits.wholeAnswer = std::chrono::milliseconds(300);
    RemotePictureFetcher fetcher(harness.client(), harness.tokens(), RemotePictureCache(cacheFolder()), limits);
    const QString remote = QStringLiteral("/api/files/abc123.png");

    QFuture<QString> first = fetcher.picturePath(remote);
    QFuture<QString> second = fetcher.picturePath(remote);
    EXPECT_FALSE(failureOf(first).isEmpty());
    EXPECT_FALSE(failureOf(second).isEmpty());
    EXPECT_EQ(unruly.requestCount(), 1);

    EXPECT_FALSE(failureOf(fetcher.picturePath(remote)).isEmpty());
    EXPECT_EQ(unruly.requestCount(), 2);
}

// The PNG with the bytes of its picture data (within its data chunk) overwritten.
QByteArray withBrokenData(QByteArray png)
{
    const qsizetype data = png.indexOf("IDAT") + 4;
    const qsizetype length = png.indexOf("IEND") - 8 - data;
    png.replace(data, length, QByteArray(length, 'x'));
    return png;
}

// A picture whose header is sound but whose data is broken or cut short fails as unreadable,
// is never kept, and is fetched again at the next ask.
TEST_F(RemotePictureFetcherTest, OnlyWholePicturesAreKeptAndABrokenOneIsFetchedAgainNextTime)
{
    signIn();
    const QByteArray png = pictureBytes(QSize(40, 30));
    // A photo whose data lies well past its header and tables.
    const QByteArray jpeg = gradientPhotoJpeg(QSize(200, 150));
    const struct
    {
        const char *name;
        const char *ext;
        QByteArray bytes;
    } cases[] = {
        // A PNG whose header is whole and whose picture data is not its own.
        {"png header with broken data", "png", withBrokenData(png)},
        {"jpeg cut short", "jpg", jpeg.left(jpeg.size() * 3 / 4)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString remote = harness.service().putFile(kPictureUser, QString::fromLatin1(c.ext), c.bytes);
        RemotePictureFetcher fetcher(harness.client(), harness.tokens(), RemotePictureCache(cacheFolder()));
        EXPECT_EQ(failureOf(fetcher.picturePath(remote)), kPictureUnreadableText);
        EXPECT_EQ(RemotePictureCache(cacheFolder()).sizeBytes(), 0);
        EXPECT_EQ(failureOf(fetcher.picturePath(remote)), kPictureUnreadableText);
        EXPECT_EQ(harness.service().requestsTo(remote).size(), 2);
    }
}

TEST_F(RemotePictureFetcherTest, AKeptCopyThatIsNoPictureIsDroppedAndFetchedAgain)
{
    signIn();
    const QByteArray bytes = pictureBytes(QSize(40, 30));
    const QString remote = harness.service().putFile(kPictureUser, QStringLiteral("png"), bytes);
    // What an earlier version kept of a sign-in page answered in the picture's place.
    writeFile(QDir(cacheFolder()).filePath(remote.section(QLatin1Char('/'), -1)), "<html>请登录</html>");
    RemotePictureFetcher fetcher(harness.client(), harness.tokens(), RemotePictureCache(cacheFolder()));

    EXPECT_EQ(contentOf(waitFor(fetcher.picturePath(remote))), bytes);
    EXPECT_EQ(harness.service().requestsTo(remote).size(), 1);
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
