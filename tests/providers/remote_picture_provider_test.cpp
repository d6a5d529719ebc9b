// The "image://remote/<id>" provider over a container signed in to the stand-in service: a
// picture only on the service shows at the asked size, fetched once with the sign-in header
// and never with the token in an address; a signed-out container offers no address.
#include "container_fixture.h"

#include "core/attachments/picture_decode.h"
#include "core/db/task_dao.h"
#include "core/sync/remote_picture_fetcher.h"
#include "providers/remote_picture_image_provider.h"
#include "support/file_fixtures.h"
#include "support/picture_fixtures.h"
#include "support/qt_printers.h"
#include "support/stand_in_service.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QQuickTextureFactory>
#include <QSignalSpy>

#include <memory>

namespace {

const QString kRemoteUser = QStringLiteral("clerk");
const QString kRemotePassword = QStringLiteral("secret-pass-1");

class RemotePictureProviderTest : public ContainerTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        service.seedAccount(kRemoteUser, kRemotePassword);
        makeContainer([this](ProviderServices &s) { s.service->apiOrigin = service.origin(); });
        waitFor(container->account().loadCredentials());
    }

    // A picture of the given size kept only on the service, with its attachment row.
    Attachment remoteOnlyPicture(int width, int height)
    {
        return remoteOnlyPicture(pictureBytes(QSize(width, height), "JPG"));
    }

    Attachment remoteOnlyPicture(const QByteArray &jpeg)
    {
        remote = service.putFile(kRemoteUser, QStringLiteral("jpg"), jpeg);
        AttachmentsCompanion row = AttachmentsCompanion::insert(QStringLiteral("现场.jpg"), home.filePath("gone.jpg"));
        row.isImage = true;
        row.remoteUrl = remote;
        const qint64 id = waitFor(db.taskDao().insertAttachment(row));
        return *waitFor(db.taskDao().getAttachment(id));
    }

    // What the provider delivers for the address's id at the size, after it finished.
    QImage requested(RemotePictureImageProvider &provider, qint64 id, QSize size)
    {
        return requested(provider, QString::number(id), size);
    }

    QImage requested(RemotePictureImageProvider &provider, const QString &id, QSize size)
    {
        std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, size));
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        // Generous: a loaded machine decodes the 48-megapixel photo slowly; only a hang fails.
        if (!finished.wait(60'000))
            return {};
        std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
        return texture ? texture->image() : QImage();
    }

    StandInService service;
    QString remote;
};

TEST_F(RemotePictureProviderTest, APictureOnlyOnTheServiceShowsAtTheAskedSizeFetchedOnceWithTheHeader)
{
    ASSERT_EQ(waitFor(container->account().authStateProvider()->login(kRemoteUser, kRemotePassword)), std::nullopt);
    const Attachment picture = remoteOnlyPicture(800, 600);

    const QString address = container->account().attachmentPictureUrl(picture);
    EXPECT_EQ(address, QStringLiteral("image://remote/%1").arg(picture.id()));
    const QString token = container->account().authStateProvider()->state().token.value_or(QString());
    ASSERT_FALSE(token.isEmpty());
    EXPECT_FALSE(address.contains(token));

    RemotePictureImageProvider provider(container.get());
    // A thumbnail's box is covered, not fitted: 160 high, in proportion.
    const QImage thumb = requested(provider, picture.id(), QSize(160, 160));
    EXPECT_EQ(thumb.size(), QSize(213, 160));
    const QList<StandInService::Request> asked = service.requestsTo(remote);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().header("Authorization"), "Bearer " + token.toUtf8());
    EXPECT_TRUE(asked.front().query.isEmpty());

    // A view that asks for no size gets the whole picture (within the longest side), from
    // the cache.
    EXPECT_EQ(requested(provider, picture.id(), QSize()).size(), QSize(800, 600));
    EXPECT_EQ(service.requestsTo(remote).size(), 1);
}

// A viewer asks for the whole form, fitted within its box; a view that asks for no size gets
// the picture within the viewers' longest side: a phone's 48-megapixel photo, which Qt
// refuses to read whole, shows either way.
TEST_F(RemotePictureProviderTest, AViewerGetsTheWholePictureFittedAndNeverReadWhole)
{
    ASSERT_EQ(waitFor(container->account().authStateProvider()->login(kRemoteUser, kRemotePassword)), std::nullopt);
    const Attachment picture = remoteOnlyPicture(gradientPhotoJpeg(QSize(8000, 6000)));
    const QString id = QString::number(picture.id());
    RemotePictureImageProvider provider(container.get());
    const struct
    {
        QString id;
        QSize size;
        QSize expected;
    } cases[] = {
        {id + QStringLiteral("/whole"), {1420, 830}, {1107, 830}},
        {id + QStringLiteral("/whole"), {400, 400}, {400, 300}},
        {id, {160, 160}, {213, 160}},
        {id, {}, {kMaxShownPictureSide, 3072}},
        {id + QStringLiteral("/whole"), {}, {kMaxShownPictureSide, 3072}},
        // Nothing read for an address of neither form.
        {id + QStringLiteral("/other"), {400, 400}, {0, 0}},
        {QStringLiteral("whole/") + id, {400, 400}, {0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(requested(provider, c.id, c.size).size(), c.expected) << c.id.toStdString();
    EXPECT_EQ(service.requestsTo(remote).size(), 1);
}

// A kept copy that does not decode (kept by an earlier version, or damaged on the disk) says
// "图片无法读取" once and is dropped: the next view fetches the picture again and shows it.
TEST_F(RemotePictureProviderTest, AKeptCopyThatDoesNotDecodeIsDroppedAndFetchedAgain)
{
    ASSERT_EQ(waitFor(container->account().authStateProvider()->login(kRemoteUser, kRemotePassword)), std::nullopt);
    const Attachment picture = remoteOnlyPicture(40, 30);
    const QString kept = QDir(container->account().remotePictureProvider().cache().folder())
                             .filePath(remote.section(QLatin1Char('/'), -1));
    // A JPEG cut short, which Qt alone would show with its lower part grey.
    const QByteArray jpeg = gradientPhotoJpeg(QSize(200, 150));
    writeFile(kept, jpeg.left(jpeg.size() * 3 / 4));
    RemotePictureImageProvider provider(container.get());

    std::unique_ptr<QQuickImageResponse> response(
        provider.requestImageResponse(QString::number(picture.id()), QSize(40, 40)));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    ASSERT_TRUE(finished.wait(60'000));
    EXPECT_EQ(response->errorString(), kPictureUnreadableText);
    EXPECT_FALSE(QFileInfo::exists(kept));
    EXPECT_TRUE(service.requestsTo(remote).isEmpty());

    EXPECT_EQ(requested(provider, picture.id(), QSize(40, 40)).size(), QSize(40, 30));
    EXPECT_EQ(service.requestsTo(remote).size(), 1);
}

TEST_F(RemotePictureProviderTest, WithoutASignInThereIsNoAddressAndNothingIsAsked)
{
    const Attachment picture = remoteOnlyPicture(40, 30);
    EXPECT_EQ(container->account().attachmentPictureUrl(picture), QString());
    RemotePictureImageProvider provider(container.get());
    EXPECT_TRUE(requested(provider, picture.id(), QSize(40, 40)).isNull());
    EXPECT_TRUE(service.requestsTo(remote).isEmpty());
    // An id of no attachment finishes too, without a picture.
    EXPECT_TRUE(requested(provider, 9'999, QSize(40, 40)).isNull());
}

}  // namespace
