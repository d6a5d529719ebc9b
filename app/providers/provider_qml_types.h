#pragma once

// The core's objects that QML reaches through the Providers singleton, registered so that
// QML knows their properties; none is made in QML.

#include "core/auth/auth_controller.h"
#include "core/sync/attachment_upload_progress.h"
#include "core/update/update_check.h"

#include <QtQml/qqmlregistration.h>

struct AuthControllerForeign
{
    Q_GADGET
    QML_FOREIGN(AuthController)
    QML_ANONYMOUS
};

struct AttachmentUploadProgressForeign
{
    Q_GADGET
    QML_FOREIGN(AttachmentUploadProgressNotifier)
    QML_ANONYMOUS
};

struct UpdateCheckControllerForeign
{
    Q_GADGET
    QML_FOREIGN(UpdateCheckController)
    QML_ANONYMOUS
};
