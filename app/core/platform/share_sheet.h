#pragma once

#include <QFuture>
#include <QList>
#include <QString>

// One file handed to the share sheet: where it lies and its MIME type.
struct ShareFile
{
    QString path;
    QString mimeType;

    bool operator==(const ShareFile &other) const = default;
};

// The platform's share sheet: offers a text, or a text with files, to other applications.
// The future finishes once the sheet has been handed the content (what the user then does
// with it is not reported); a failure fails the future with a DeviceError.
class ShareSheet
{
public:
    virtual ~ShareSheet() = default;
    virtual QFuture<void> share(const QString &text, const QList<ShareFile> &files) = 0;
    // True where sharing also leaves the content on the clipboard for pasting (the desktop,
    // which has no share sheet of its own), so that a screen can say it was copied.
    virtual bool copiesToClipboard() const { return false; }
};
