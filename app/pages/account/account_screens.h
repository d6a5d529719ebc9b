#pragma once

#include "app_export.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class FileOpenPicker;
class ImagePicker;
class QJSEngine;
class QQmlEngine;
class QQuickItem;

// The avatar functions that the account screens share: the `AccountScreens` singleton of the
// Ledra module, one per engine. In QML:
//   AccountScreens.changeAvatar(someItem)      // the source sheet, then pick, store and sync
//   AccountScreens.openAvatarViewer(someItem)  // the avatar full screen
// A new avatar is a 512 x 512 JPEG made from the picked picture; it is stored in the profile
// preferences (so every avatar on screen changes at once) and, for an account, written into
// the profile document that the sync engine is asked to push. Toasts only follow while the
// screen that started the change still exists.
class LEDRA_APP_EXPORT AccountScreens : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AccountScreens(QQmlEngine *engine, QObject *parent = nullptr);
    ~AccountScreens() override;

    static AccountScreens *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    static AccountScreens *of(QQmlEngine *engine);

    // Replaces the platform's pickers (tests); both must outlive this object.
    void usePickers(FileOpenPicker &files, ImagePicker &camera);
    // Replaces the question whether a camera is present (tests).
    void useCameraCheck(std::function<bool()> present);
    // Whether the source sheet offers "拍照": a camera is present now.
    Q_INVOKABLE bool cameraPresent() const;

    // Shows the avatar source sheet over the item's window; gives the sheet, or null.
    Q_INVOKABLE QQuickItem *changeAvatar(QQuickItem *from);
    // Picks from the source ("gallery", "camera"), stores and synchronises the new avatar.
    // Nothing happens when the item is gone.
    Q_INVOKABLE void runAvatarChange(QQuickItem *from, const QString &sourceKey);
    Q_INVOKABLE QQuickItem *openAvatarViewer(QQuickItem *from);
    // Whether the avatar text decodes to image bytes.
    Q_INVOKABLE static bool avatarDecodes(const QString &text);

    // The picked picture as avatar text (512 x 512 JPEG, Base64); nothing when the user
    // cancels. A picker failure, or a file that is no picture, fails the future.
    QFuture<std::optional<QString>> pickAvatarImage(const QString &sourceKey);

signals:
    // A change has run to its end (stored, failed or cancelled); for whoever waits on it.
    void avatarChangeSettled();

private:
    QQuickItem *showOverlay(QQuickItem *from, const QString &file);
    void toast(const QString &message, const QString &icon) const;
    void storeAvatar(QPointer<QQuickItem> from, const QString &avatar);

    QPointer<QQmlEngine> m_engine;
    std::unique_ptr<FileOpenPicker> m_ownFiles;
    std::unique_ptr<ImagePicker> m_ownCamera;
    FileOpenPicker *m_files = nullptr;
    ImagePicker *m_camera = nullptr;
    std::function<bool()> m_cameraPresent;
};
