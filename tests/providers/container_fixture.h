#pragma once

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/network/token_store.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "providers/provider_container.h"
#include "support/container_home.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

// The service origin of the fixtures that need a signed-in account (without a service there
// is no account); nothing in them reaches it.
inline const QString kFixtureAccountOrigin = QStringLiteral("https://service.invalid");

// Stores the sign-in of the account "clerk" (id 5) for the data folder of prefs at
// kFixtureAccountOrigin, as an earlier run would have left it.
inline void storeFixtureSignIn(InMemoryCredentialStore &credentials, const PreferenceStore &prefs)
{
    const QString folder = TokenStore::dataFolderOf(prefs);
    credentials.put(TokenStore::entryName(TokenStore::tokenKey, kFixtureAccountOrigin, folder),
                    QStringLiteral("token-1"));
    credentials.put(TokenStore::entryName(TokenStore::userKey, kFixtureAccountOrigin, folder),
                    QStringLiteral(R"({"id":5,"username":"clerk"})"));
}

// The fakes the providers stand on (ContainerHome's): a temporary database and preference
// file, manual timers, an in-memory credential store, and a clock that stands at a Wednesday
// morning; no service and no download site.
class ProviderFakesTest : public ::testing::Test, public ContainerHome
{
protected:
    static inline const QDateTime kNow{QDate(2024, 5, 15), QTime(10, 0)};

    ProviderFakesTest() : ContainerHome(kNow) {}

    static ProviderServices services(const Clock &clock, TimerSource &timers, CredentialStore &credentials)
    {
        return fixtureServices(clock, timers, credentials);
    }

    // A task due on the given day, created at kNow.
    qint64 addTask(const QString &name, const QDateTime &deadline, const QString &category = QStringLiteral("任务"))
    {
        TasksCompanion task =
            TasksCompanion::insert(name, TaskSource::other, kNow, deadline, TaskStatus::progress, TaskPriority::mid);
        task.category = category;
        task.createdAt = kNow;
        return waitFor(db.taskDao().insertTask(task));
    }
};

// A provider container over the fakes, made before each test. A fixture that needs other
// services makes its one container itself in SetUp (makeContainer(adjust)) instead of
// calling this SetUp.
class ContainerTest : public ProviderFakesTest
{
protected:
    void SetUp() override { makeContainer(); }
};
