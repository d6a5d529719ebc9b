#pragma once

#include "core/auth/profile_prefs.h"
#include "core/db/task_dao.h"
#include "core/network/token_store.h"
#include "providers/container_fixture.h"

// A container whose stored credentials sign an account in (or a guest, with guest()), and
// whose sync engine only records the keys it is asked to push.
class ProfileContainerTest : public ContainerTest
{
protected:
    void SetUp() override { signIn(false); }

    void signIn(bool asGuest)
    {
        container.reset();
        if (asGuest) {
            prefs.setBool(QStringLiteral("auth_guest"), true);
        } else {
            storeFixtureSignIn(credentials, prefs);
        }
        makeContainer([this](ProviderServices &s) {
            s.service->apiOrigin = kFixtureAccountOrigin;
            recordPushes(s);
        });
        waitFor(container->account().loadCredentials());
    }

    void storeResume(const ProfileResume &resume) { ProfilePrefs::storeResume(prefs, resume); }
    std::optional<UserProfileKv> syncedProfile() { return waitFor(db.taskDao().getUserProfileKv()); }

    static WorkRecord work(const char *from, const char *to, const char *org, const char *title)
    {
        return WorkRecord{QString::fromUtf8(from), QString::fromUtf8(to), QString::fromUtf8(org),
                          QString::fromUtf8(title)};
    }
};
