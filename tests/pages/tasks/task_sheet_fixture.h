#pragma once

#include "core/attachments/attachment_upload_service.h"
#include "core/custom_fields/task_fields_cache.h"
#include "core/db/task_dao.h"
#include "core/devices/external_attachment_importer.h"
#include "pages/tasks/categories/category_rules_notifier.h"
#include "providers/dao_adapters.h"
#include "providers/provider_value.h"
#include "providers/task_sheet_services.h"
#include "support/fake_device_services.h"
#include "support/screen_scene.h"

#include <QBuffer>
#include <QImage>

#include <memory>

// Records the rows offered for upload.
class RecordingUpload final : public AttachmentUploadService
{
public:
    QList<qint64> offered;
    QFuture<void> onAttachmentSaved(const Attachment &row) override
    {
        offered.append(row.id());
        return readyFuture();
    }
};

// A small real JPEG, as a picked photo.
inline QByteArray jpegBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// A database in a temporary home, the services of the task sheets over it, and a window
// with the real QML sheets on one engine (no provider container). Toasts are recorded.
class TaskSheetScene : public ScreenScene
{
public:
    explicit TaskSheetScene(int width = 1280, int height = 900, bool dark = false)
        : ScreenScene(width, height, dark, QDateTime(QDate(2026, 3, 1), QTime(23, 30)))
    {
        services = std::make_unique<TaskSheetServices>(TaskSheetServices::Parts{
            .db = db,
            .rules = rules,
            .fieldsCache = fieldsCache,
            .importer = importer,
            .upload = upload,
            .camera = camera,
            .files = files,
            .clock = clock,
            .externalInput = nullptr,
            .toast = [this](const QString &message, const QString &) { toasts.append(message); },
            .requestKvPush = [this](const QString &key) { pushes.append(key); },
            .dayChanges = &dayChanges});
        window.show();
    }

    ~TaskSheetScene() override { closeWindow(); }

    // Makes a QML file of the module (a path under Ledra/) over the whole window, with the
    // sheets' services.
    QQuickItem *load(const QString &file, const QVariantMap &properties)
    {
        QVariantMap all = properties;
        all.insert(QStringLiteral("services"), QVariant::fromValue(services.get()));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/") + file));
        return show(component, all, false);
    }

    // Stands for "today" moving on: a test moves the clock and says so here.
    ProviderNotifier dayChanges;
    CategoryRulesNotifier rules{db};
    TaskFieldsCacheNotifier fieldsCache;
    TaskDaoAttachmentRows rows{db};
    RecordingUpload upload;
    ExternalAttachmentImporter importer{rows, upload};
    FakeImagePicker camera;
    FakeFileOpenPicker files;
    std::unique_ptr<TaskSheetServices> services;
    QStringList toasts;
    QStringList pushes;
};
