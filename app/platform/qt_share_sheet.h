#pragma once

#include "app_export.h"
#include "core/platform/clipboard.h"
#include "core/platform/share_sheet.h"

#include <QUrl>

#include <functional>

// The share sheet on desktop systems, which have none: the text and the paths of the files
// (one per line) go to the clipboard, and the folders that hold the files are opened in
// the file manager, from where the user drags them into the other application.
class LEDRA_APP_EXPORT QtShareSheet final : public ShareSheet
{
public:
    using FolderOpener = std::function<bool(const QUrl &)>;

    // openFolder defaults to the desktop's handler of file addresses.
    explicit QtShareSheet(Clipboard &clipboard, FolderOpener openFolder = {});

    QFuture<void> share(const QString &text, const QList<ShareFile> &files) override;

private:
    Clipboard &m_clipboard;
    FolderOpener m_openFolder;
};

// The system clipboard of the running application.
class LEDRA_APP_EXPORT QtClipboard final : public Clipboard
{
public:
    void setText(const QString &text) override;
    QString readText() const override;
};
