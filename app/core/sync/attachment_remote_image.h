#pragma once

#include <QString>
#include <QUrl>

#include <optional>

class Attachment;

// Where an attachment's picture can be read from when the file is not on this device.

// The service address of an uploaded file: the origin, the stored address and "?token="
// with the token percent-encoded. Only a stored address of the form "/api/files/<name>",
// the name letters, digits and "-" followed by ".jpg", ".png", ".webp" or ".pdf" (case
// as written), gives one; anything else, or no origin, gives nothing. The address carries
// the sign-in token: never write it to a log.
std::optional<QString> attachmentRemoteImageUrl(const QString &apiOrigin, const QString &remoteUrl,
                                                const QString &token);

// The local file when it exists; else the remote address when the row has one and a token is
// given; else nothing.
std::optional<QUrl> attachmentDisplayImage(const Attachment &attachment, const QString &apiOrigin,
                                           const QString &token);
