#include "platform/unavailable_share_sheet.h"

#include "core/platform/device_error.h"
#include "core/platform/ready_future.h"

#include <exception>

QFuture<ShareHandOff> UnavailableShareSheet::share(const QString &, const QList<ShareFile> &)
{
    return failedFuture<ShareHandOff>(std::make_exception_ptr(DeviceError(QStringLiteral("本机没有系统分享面板"))));
}
