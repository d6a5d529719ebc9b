/*
 * Takes a new avatar from a picker to the profile store and, for an account, on to the
 * synchronised document. runAvatarChange starts pickAvatarImage and hands its result to
 * storeAvatar; cancelling, a failed pick and the outcomes handled in storeAvatar each end in
 * avatarChangeSettled. The item that started the change is held weakly throughout and decides only
 * whether a toast is shown, not whether the avatar is stored. The overlays are laid on the window
 * through showOnWindow.
 */
#include "pages/account/account_screens.h"

#include "design_system/window_sheet.h"

#include "core/auth/auth_controller.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/files/avatar_image.h"
#include "core/platform/device_error.h"
#include "design_system/app_toast.h"
#include "design_system/module_singleton.h"
#include "platform/media_module.h"
#include "platform/qt_file_dialogs.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_sheet_services.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

const QString kPickFailed = QStringLiteral("选择图片失败");

}  // namespace

// The raw pointers are what the picking code uses. They start at the owned pickers, and usePickers
// redirects them without destroying those.
AccountScreens::AccountScreens(QQmlEngine *engine, QObject *parent)
    : QObject(parent), m_engine(engine), m_ownFiles(std::make_unique<QtFileOpenPicker>()),
      m_ownCamera(MediaModule::camera()), m_files(m_ownFiles.get()), m_camera(m_ownCamera.get())
{
}

// Defaulted here because the header only forward-declares the picker types, and the unique_ptr
// members need them complete to delete them.
AccountScreens::~AccountScreens() = default;

AccountScreens *AccountScreens::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return new AccountScreens(qmlEngine);
}

AccountScreens *AccountScreens::of(QQmlEngine *engine)
{
    return ledraSingleton<AccountScreens>(engine, "AccountScreens");
}

void AccountScreens::usePickers(FileOpenPicker &files, ImagePicker &camera)
{
    m_files = &files;
    m_camera = &camera;
}

void AccountScreens::useCameraCheck(std::function<bool()> present)
{
    m_cameraPresent = std::move(present);
}

bool AccountScreens::cameraPresent() const
{
    // Without a replacement check the platform is asked again on each call, so the answer isn't
    // cached here.
    return m_cameraPresent ? m_cameraPresent() : MediaModule::cameraPresent();
}

bool AccountScreens::avatarDecodes(const QString &text)
{
    return decodeAvatarBase64(text).has_value();
}

QQuickItem *AccountScreens::showOverlay(QQuickItem *from, const QString &file)
{
    QQuickItem *overlay = showOnWindow(m_engine, from, QStringLiteral("pages/account/") + file,
                                       {{QStringLiteral("from"), QVariant::fromValue(from)}});
    if (!overlay)
        return nullptr;
    // The overlay closes itself with destroy().
    QQmlEngine::setObjectOwnership(overlay, QQmlEngine::JavaScriptOwnership);
    // At 900 the overlay lies below the alerts (8000) and the toasts (9000), so the result of a
    // change can be read over it.
    overlay->setZ(900);
    return overlay;
}

QQuickItem *AccountScreens::changeAvatar(QQuickItem *from)
{
    return showOverlay(from, QStringLiteral("AvatarPickSheet.qml"));
}

QQuickItem *AccountScreens::openAvatarViewer(QQuickItem *from)
{
    return showOverlay(from, QStringLiteral("AvatarViewerPage.qml"));
}

void AccountScreens::toast(const QString &message, const QString &icon) const
{
    if (AppToast *toast = AppToast::of(m_engine))
        toast->show(message, AppToast::Options{icon, {}, {}});
}

// Cancelling and failing stay apart: a cancelled pick finishes normally with an empty optional,
// while a failure travels as an exception in the future. Any key other than "camera" picks from
// files.
QFuture<std::optional<QString>> AccountScreens::pickAvatarImage(const QString &sourceKey)
{
    QFuture<std::optional<QByteArray>> bytes;
    if (sourceKey == QStringLiteral("camera")) {
        bytes = m_camera->takePhoto(CameraRequest{});
    } else {
        // Reduces the file to its bytes so both sources share the step below. A failed pick skips
        // this continuation and passes its exception on.
        bytes = m_files->pickFile(PickKind::images).then([](const std::optional<PickedFile> &file) {
            return file ? std::optional<QByteArray>(file->bytes) : std::nullopt;
        });
    }
    return bytes.then([](const std::optional<QByteArray> &picked) -> std::optional<QString> {
        if (!picked)
            return std::nullopt;
        std::optional<QString> avatar = encodeAvatarBase64(*picked);
        // Throwing inside the continuation fails the returned future, so an undecodable picture
        // reaches the same failure handler as a picker error.
        if (!avatar)
            throw DeviceError(kPickFailed);
        return avatar;
    });
}

void AccountScreens::runAvatarChange(QQuickItem *from, const QString &sourceKey)
{
    // Returns without avatarChangeSettled, since no change has begun.
    if (!from)
        return;
    // Picking is asynchronous and the screen may go meanwhile; the pointer then turns null and the
    // toasts are skipped, but the avatar is still stored.
    QPointer<QQuickItem> screen(from);
    settleFuture(
        pickAvatarImage(sourceKey), this,
        [this, screen](const std::optional<QString> &avatar) {
            if (!avatar) {
                emit avatarChangeSettled();
                return;
            }
            storeAvatar(screen, *avatar);
        },
        [this, screen](const QString &) {
            if (screen)
                toast(kPickFailed, kToastErrorIcon);
            emit avatarChangeSettled();
        });
}

void AccountScreens::storeAvatar(QPointer<QQuickItem> from, const QString &avatar)
{
    // The container the engine was given (ProviderContainer::install); none in a bare engine.
    ProviderContainer *container = installedProviders(m_engine.data());
    if (!container) {
        emit avatarChangeSettled();
        return;
    }
    AuthController *auth = container->account().authStateProvider();
    // Read before updateAvatar, so the choice below rests on the state the change started from.
    const bool account = auth->state().isAccount();
    std::optional<UserProfileKv> document;
    try {
        document = auth->updateAvatar(avatar);
    } catch (const ProfileStoreError &error) {
        if (from)
            toast(error.message(), kToastErrorIcon);
        emit avatarChangeSettled();
        return;
    }
    // With no document to write, or no account to synchronise it for, the local store is the whole
    // change and it ends here.
    if (!document || !account) {
        if (from)
            toast(QStringLiteral("头像已更新"), kToastSuccessIcon);
        emit avatarChangeSettled();
        return;
    }
    settleFuture(
        container->foundation().dbProvider().taskDao().saveUserProfileKv(*document), this,
        [this, from, container] {
            // The push is requested only once the document has been saved, so the sync engine
            // isn't asked to send it before it is written.
            container->sync().requestKvPush(QStringLiteral("user_profile"));
            if (from)
                toast(QStringLiteral("头像已更新"), kToastSuccessIcon);
            emit avatarChangeSettled();
        },
        [this, from](const QString &) {
            // The avatar is kept on this device; only its synchronised copy failed.
            if (from)
                toast(QStringLiteral("头像已在本机更新，同步档案写入失败"), kToastErrorIcon);
            emit avatarChangeSettled();
        });
}
