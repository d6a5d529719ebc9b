#pragma once

#include "app_export.h"
#include "design_system/app_toast.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppDatabase;
class AttachmentUploadService;
class CategoryRulesNotifier;
class Clock;
class ExternalAttachmentImporter;
class ExternalInput;
class FileOpenPicker;
class ImagePicker;
class ProviderNotifier;
class TaskFieldsCacheNotifier;

// Everything the task edit sheet and the category, department and rule sheets reach outside
// themselves, handed in typed by whoever builds them (the provider container in the program,
// a fixture in the tests). It outlives every sheet; work that must finish after a sheet has
// closed (the rest of a save) runs on it.
class LEDRA_APP_EXPORT TaskSheetServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made in C++ with its services")

public:
    struct Parts
    {
        AppDatabase &db;
        CategoryRulesNotifier &rules;
        TaskFieldsCacheNotifier &fieldsCache;
        ExternalAttachmentImporter &importer;
        AttachmentUploadService &upload;
        ImagePicker &camera;
        FileOpenPicker &files;
        const Clock &clock;
        // Null where no drop channel exists.
        ExternalInput *externalInput = nullptr;
        // Shows a toast with a Material icon name.
        std::function<void(const QString &message, const QString &icon)> toast;
        // Asks the sync engine to push the settings document of that bare key.
        std::function<void(const QString &key)> requestKvPush;
        // Says when "today" moved on (a midnight, a wake); null where nothing does.
        ProviderNotifier *dayChanges = nullptr;
    };

    explicit TaskSheetServices(Parts parts, QObject *parent = nullptr);

    const Parts &parts() const { return m_parts; }
    void toast(const QString &message, const QString &icon) const;
    void requestKvPush(const QString &key) const;

private:
    Parts m_parts;
};
