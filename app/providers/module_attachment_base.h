#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AppToast;
class FileOpenPicker;
class ImagePicker;
class ProviderContainer;

// What the module attachment views and the recording sheets share: the provider container
// they read and write through, the toast they report to, and the camera and file dialog they
// pick with. Made in QML, a state attaches to the engine's container once its properties are
// set; tests attach it to theirs and hand in fake pickers.
class LEDRA_APP_EXPORT ModuleAttachmentBase : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    Q_PROPERTY(AppToast *toast READ toast WRITE setToast NOTIFY toastChanged)

public:
    explicit ModuleAttachmentBase(QObject *parent = nullptr);
    ~ModuleAttachmentBase() override;

    void classBegin() override {}
    void componentComplete() override;
    void attach(ProviderContainer &providers);
    ProviderContainer *providers() const;

    AppToast *toast() const;
    void setToast(AppToast *toast);

    // Stand-ins for the system's camera and file dialog; they must outlive this object.
    void useCamera(ImagePicker &camera) { m_camera = &camera; }
    void useFiles(FileOpenPicker &files) { m_files = &files; }

signals:
    void toastChanged();

protected:
    // Once, when the container is first attached.
    virtual void attached() {}
    void showToast(const QString &message, const QString &icon) const;
    ImagePicker &camera();
    FileOpenPicker &files();

private:
    QPointer<ProviderContainer> m_providers;
    QPointer<AppToast> m_toast;
    ImagePicker *m_camera = nullptr;
    FileOpenPicker *m_files = nullptr;
    std::unique_ptr<ImagePicker> m_ownCamera;
    std::unique_ptr<FileOpenPicker> m_ownFiles;
};
