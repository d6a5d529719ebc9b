/*
 * Checks which picture address is shown for an attachment and which stored addresses are accepted
 * as the service's own. An address must first yield a plain stored file name; the display rule
 * then takes the local file if there is one and otherwise needs both such an address and a token.
 * The remote form names the attachment by id, and the last test turns that form into the one for
 * the whole picture.
 */
#include "core/sync/attachment_remote_image.h"

#include "core/attachments/attachment_store.h"
#include "fake_upload_store.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace {

TEST(RemoteStoredFileName, acceptsOnlyTheStoredFileForm)
{
    EXPECT_EQ(remoteStoredFileName(QStringLiteral("/api/files/ab-12.jpg")), QStringLiteral("ab-12.jpg"));
    EXPECT_EQ(remoteStoredFileName(QStringLiteral("/api/files/Z9.pdf")), QStringLiteral("Z9.pdf"));
    // Each entry breaks one part of the form: a character outside letters, digits and hyphens, an
    // upper-case or unlisted extension, a step up the path, a query, a host in front, another
    // folder, or no name at all.
    for (const char *remote :
         {"/api/files/a_b.jpg", "/api/files/ab.JPG", "/api/files/ab.gif", "/api/files/../x.jpg",
          "/api/files/ab.jpg?x=1", "https://x/api/files/ab.jpg", "/api/file/ab.jpg", "/api/files/.jpg", ""}) {
        EXPECT_EQ(remoteStoredFileName(QString::fromUtf8(remote)), std::nullopt) << remote;
    }
}

TEST(AttachmentDisplayImage, prefersTheLocalFileThenTheRemoteAddressWithAToken)
{
    TempHome home;
    const QString stored = storeAttachmentBytes(QByteArray("img"), QStringLiteral("a.jpg"));
    const QString remote = QStringLiteral("/api/files/ab.jpg");

    const Attachment local = FakeUploadStore::makeRow(1, QStringLiteral("a.jpg"), stored, remote);
    EXPECT_EQ(attachmentDisplayImage(local, QStringLiteral("tok")), QUrl::fromLocalFile(stored));

    // Only on the service: the picture provider's address names the attachment, never the token.
    const Attachment gone = FakeUploadStore::makeRow(2, QStringLiteral("a.jpg"), home.filePath("gone.jpg"), remote);
    // Nothing was written to this row's path, so the choice falls through to the remote address.
    // Without a token the same row has no picture.
    const std::optional<QUrl> remoteShown = attachmentDisplayImage(gone, QStringLiteral("tok"));
    EXPECT_EQ(remoteShown, QUrl(QStringLiteral("image://remote/2")));
    EXPECT_FALSE(remoteShown.value_or(QUrl()).toString().contains(QStringLiteral("tok")));
    EXPECT_EQ(attachmentDisplayImage(gone, QString()), std::nullopt);

    const Attachment never = FakeUploadStore::makeRow(3, QStringLiteral("a.jpg"), home.filePath("gone.jpg"));
    EXPECT_EQ(attachmentDisplayImage(never, QStringLiteral("tok")), std::nullopt);
    const Attachment elsewhere = FakeUploadStore::makeRow(4, QStringLiteral("a.jpg"), home.filePath("gone.jpg"),
                                                          QStringLiteral("https://x/a.jpg"));
    // A token does not help when the address is not of the stored form.
    EXPECT_EQ(attachmentDisplayImage(elsewhere, QStringLiteral("tok")), std::nullopt);
}

TEST(WholePictureUrl, givesTheRemoteProvidersWholeFormAndLeavesOtherAddressesAlone)
{
    EXPECT_EQ(wholePictureUrl(remotePictureUrl(42).toString()), QStringLiteral("image://remote/42/whole"));
    // An address already in the whole form comes back unchanged, so applying the function twice
    // does not add the suffix twice.
    for (const char *other : {"file:///home/clerk/a.jpg", "image://remote/42/whole", "image://paint/disc/1", ""})
        EXPECT_EQ(wholePictureUrl(QString::fromUtf8(other)), QString::fromUtf8(other)) << other;
}

}  // namespace
