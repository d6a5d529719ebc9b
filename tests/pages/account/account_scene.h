#pragma once

#include "core/auth/profile_prefs.h"
#include "core/db/task_dao.h"
#include "pages/account/account_screens.h"
#include "support/fake_device_services.h"
#include "support/screen_scene.h"
#include "support/stand_in_service.h"

#include <QSignalSpy>

// What the account scene talks to besides the container: the stand-in service on loopback
// and the fake pickers. A base of its own, made before the scene and gone after it.
struct AccountStandIns
{
    StandInService service;
    FakeFileOpenPicker files;
    FakeImagePicker camera;
    QStringList pushed;
};

// One window with an account screen over a provider container that talks to the stand-in
// service on loopback. The sync engine only records the keys it is asked to push; the file
// picker is a fake; toasts are drawn by a host over the page.
class AccountScene : public AccountStandIns, public ScreenScene
{
public:
    static inline const QString kUser = QStringLiteral("clerk");
    static inline const QString kPassword = QStringLiteral("secret-1");

    AccountScene(int width, int height, bool dark = false)
        : ScreenScene(width, height, dark, QDateTime(QDate(2026, 3, 2), QTime(9, 30)))
    {
        if (!service.start())
            qFatal("the stand-in service could not listen");
        service.seedAccount(kUser, kPassword);
        makeContainer([this](ProviderServices &s) {
            s.service->apiOrigin = service.origin();
            s.syncEngine = [this](ProviderContainer &) -> std::unique_ptr<SyncEngineLink> {
                return std::make_unique<KvPushRecorder>(pushed);
            };
        });
        waitFor(container->account().loadCredentials());
        AccountScreens::of(&engine)->usePickers(files, camera);
    }

    AuthController *auth() { return container->account().authStateProvider(); }

    bool signIn() { return waitFor(auth()->login(kUser, kPassword)) == std::nullopt; }

    // Loads a page of the account folder.
    bool load(const QString &page) { return ScreenScene::load(QStringLiteral("pages/account/") + page); }

    // On the profile edit page: "更换头像", then the gallery in the source sheet, which takes
    // files.next; true once the change has settled.
    bool changeAvatarFromGallery()
    {
        QSignalSpy settled(AccountScreens::of(&engine), &AccountScreens::avatarChangeSettled);
        if (!click(QStringLiteral("profile-edit-avatar-change")) || !waitShown(QStringLiteral("avatar-pick-sheet"))
            || !click(QStringLiteral("avatar-pick-gallery")))
            return false;
        return waitUntil([&] { return settled.count() == 1; });
    }
};
