#pragma once

#include "app_export.h"
#include "core/platform/clipboard.h"
#include "core/platform/share_sheet.h"

class DesktopHandlers;

// The share sheet on desktop systems, which have none of their own: the content goes to the
// clipboard for pasting, and to the desktop's own programs. A text opens a new mail with the
// files attached in the mail program; when there is none (or no text), the files are shown
// in the file manager, from where the user drags them into the other application. The result
// says which program took it, or that only the clipboard holds it; the share fails only when
// the clipboard could not take it.
class LEDRA_APP_EXPORT QtShareSheet final : public ShareSheet
{
public:
    QtShareSheet(Clipboard &clipboard, DesktopHandlers &handlers);

    QFuture<ShareHandOff> share(const QString &text, const QList<ShareFile> &files) override;

    // The mail's subject: the text's first line without a leading label in 【】, trimmed.
    static QString subjectOf(const QString &text);

private:
    Clipboard &m_clipboard;
    DesktopHandlers &m_handlers;
};

// The system clipboard of the running application. Shared files without a text go there as
// the files' addresses, and a lone picture also as the picture itself, so that it pastes into
// a chat as an image.
class LEDRA_APP_EXPORT QtClipboard final : public Clipboard
{
public:
    void setText(const QString &text) override;
    void setShared(const QString &text, const QList<ShareFile> &files) override;
    QString readText() const override;
};
