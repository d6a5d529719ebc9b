#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AppToast;
class FileOpenPicker;
class ImagePicker;
class ProviderContainer;

// "收录到文件柜": takes a photo, a picture or a file into the file cabinet as a file of no task,
// with the default tags and, when given, into a folder (the one open where the clerk asked;
// "cabinet-root" is the root); then queues it for upload and says where it went: "已收录" without
// a folder, else "已收录到「<folder>」", or, when the folder was deleted meanwhile, that it went
// to the root instead. "识别文字" says it is not on this platform. Every failure of picking,
// storing, inserting, moving or queueing ends in one toast "收录失败：…"; a file inserted before
// the failure stays.
class LEDRA_APP_EXPORT CollectSheetState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QStringList defaultTags READ defaultTags WRITE setDefaultTags NOTIFY changed)
    Q_PROPERTY(QString folderId READ folderId WRITE setFolderId NOTIFY changed)
    Q_PROPERTY(AppToast *toast READ toast WRITE setToast NOTIFY changed)
    // "自动打标签：a / b", empty without default tags.
    Q_PROPERTY(QString tagLine READ tagLine NOTIFY changed)

public:
    explicit CollectSheetState(QObject *parent = nullptr);
    ~CollectSheetState() override;

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;
    void useCamera(ImagePicker &camera) { m_camera = &camera; }
    void useFiles(FileOpenPicker &files) { m_files = &files; }

    QStringList defaultTags() const { return m_tags; }
    void setDefaultTags(const QStringList &tags);
    QString folderId() const { return m_folderId; }
    void setFolderId(const QString &folderId);
    AppToast *toast() const { return m_toast; }
    void setToast(AppToast *toast) { m_toast = toast; }
    QString tagLine() const;

    // "camera", "gallery", "file" or "ocr".
    Q_INVOKABLE void collect(const QString &source);

signals:
    void changed();
    // The flow ended with a new file.
    void collected(qint64 attachmentId);

private:
    void say(const QString &message, const QString &icon) const;
    ImagePicker &camera();
    FileOpenPicker &files();

    QPointer<ProviderContainer> m_providers;
    QPointer<AppToast> m_toast;
    QStringList m_tags;
    QString m_folderId;
    ImagePicker *m_camera = nullptr;
    FileOpenPicker *m_files = nullptr;
    std::unique_ptr<ImagePicker> m_ownCamera;
    std::unique_ptr<FileOpenPicker> m_ownFiles;
};
