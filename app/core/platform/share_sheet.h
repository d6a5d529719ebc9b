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

// Where a share went. A system share sheet takes the content (`shareSheet`). A desktop has
// none: it leaves the content on the clipboard for pasting and hands it to its own programs,
// a new mail in the mail program (`mail`), else the files shown in the file manager
// (`fileManager`), else none (`clipboardOnly`: the clipboard holds it all the same).
enum class ShareHandOff { shareSheet, mail, fileManager, clipboardOnly };

// The platform's share sheet: offers a text, or a text with files, to other applications.
// The future finishes once the content has been handed over (what the user then does with it
// is not reported) and says where it went; a failure fails the future with a DeviceError.
class ShareSheet
{
public:
    virtual ~ShareSheet() = default;
    virtual QFuture<ShareHandOff> share(const QString &text, const QList<ShareFile> &files) = 0;
};
