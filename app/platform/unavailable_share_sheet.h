#pragma once

#include "app_export.h"
#include "core/platform/share_sheet.h"

// The system share sheet where the system offers none (the desktop systems this program
// runs on): every share fails with a DeviceError that says so, and the screen shows its own
// failure text. What the caller put on the clipboard before stays there.
class LEDRA_APP_EXPORT UnavailableShareSheet final : public ShareSheet
{
public:
    QFuture<ShareHandOff> share(const QString &text, const QList<ShareFile> &files) override;
};
