#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class Attachment;

// Where an attachment's picture can be read from when the file is not on this device.

// The stored file name of a service address "/api/files/<name>", the name letters, digits
// and "-" followed by ".jpg", ".png", ".webp" or ".pdf" (case as written); nothing for any
// other address. Such a name is safe as a file name of this device's picture cache.
std::optional<QString> remoteStoredFileName(const QString &remoteUrl);

// The address a view shows an attachment's picture from: the local file when it exists;
// else, when the row names a stored file of the service and someone is signed in (a token is
// given), "image://remote/<attachment id>", which the remote picture provider fetches with the
// token in a request header (the address itself never carries it); else nothing.
std::optional<QUrl> attachmentDisplayImage(const Attachment &attachment, const QString &token);

// "image://remote/<id>": the picture covering the size a view asks for (thumbnails that crop
// it to fill their box).
QUrl remotePictureUrl(qint64 attachmentId);

// The address a viewer shows a whole picture from: "image://remote/<id>" becomes
// "image://remote/<id>/whole", the whole picture fitted within the size the viewer asks for;
// any other address (a local file) comes back unchanged.
QString wholePictureUrl(const QString &pictureUrl);
