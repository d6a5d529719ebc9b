#include "container_fixture.h"
#include "support/utf8_text.h"

#include "core/backup/backup_service.h"
#include "core/network/llm_config_notifier.h"
#include "core/sync/sync_engine.h"
#include "providers/composition_root.h"
#include "support/stand_in_service.h"

#include <QFile>
#include <QTest>

namespace {

const QString kUser = QStringLiteral("clerk");
const QString kPassword = QStringLiteral("secret-pass-1");

}  // namespace

// A container with the program's sync engine, talking to a stand-in service over loopback.
class ContainerSyncTest : public ContainerTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        service.seedAccount(kUser, kPassword);
        makeContainer([this](ProviderServices &s) {
            s.service->apiOrigin = service.origin();
            s.syncEngine = programSyncEngine();
        });
        waitFor(container->account().loadCredentials());
        ASSERT_NE(container->sync().syncEngineProvider(), nullptr);
        engine = container->sync().syncEngineProvider()->engine();
        ASSERT_NE(engine, nullptr);
    }

    // Runs the event loop, moving the timers on by the push debounce each round, until done holds.
    bool runUntil(const std::function<bool()> &done)
    {
        return QTest::qWaitFor(
            [&] {
                timers.advance(SyncEngine::kPushDebounceMs);
                return done();
            },
            15'000);
    }

    QString pushedTasks() const { return service.documents(kUser).value(QStringLiteral("work_tasks_data")); }

    StandInService service;
    SyncEngine *engine = nullptr;
};

TEST_F(ContainerSyncTest, ASignedInContainerPushesANewTaskToTheService)
{
    EXPECT_EQ(waitFor(container->account().authStateProvider()->login(kUser, kPassword)), std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->isRunning() && !engine->isBusy(); }, 15'000));

    container->sync().requestKvPush(QStringLiteral("departments"));
    EXPECT_TRUE(engine->dirtyKeys().contains(QStringLiteral("departments")));

    addTask(u8("整理季度报表"), kNow.addDays(2));
    EXPECT_TRUE(runUntil([&] { return pushedTasks().contains(u8("整理季度报表")); }));
    // The status the container hands out is the engine's.
    EXPECT_TRUE(runUntil([&] { return container->sync().syncStatusProvider()->state().phase == SyncPhase::synced; }));
}

TEST_F(ContainerSyncTest, AGuestContainerSendsNothingToTheService)
{
    waitFor(container->account().authStateProvider()->enterAsGuest());
    addTask(u8("整理季度报表"), kNow.addDays(2));
    container->sync().requestKvPush(QStringLiteral("departments"));
    for (int round = 0; round < 20; ++round) {
        timers.advance(SyncEngine::kPushDebounceMs);
        // Nothing starts: each round a time in which a push would have begun.
        QTest::qWait(10);
    }
    EXPECT_FALSE(engine->isRunning());
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(ContainerTest, TheChatSettingsKeepTheirKeyInTheContainersCredentialStore)
{
    LlmConfigNotifier *config = container->chatCompletion().llmConfigProvider();
    ASSERT_EQ(config, container->chatCompletion().llmConfigProvider());
    waitFor(config->save(
        LlmConfig(QStringLiteral("https://llm.example.org/v1"), QStringLiteral("sk-123"), QStringLiteral("model-a"))));
    EXPECT_EQ(credentials.entries().value(config->credentialEntry()), QStringLiteral("sk-123"));
    const std::optional<QString> stored = prefs.getString(LlmConfigNotifier::prefsKey);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->contains(QStringLiteral("sk-123")));
    EXPECT_EQ(config->state().model(), QStringLiteral("model-a"));
}

TEST_F(ContainerTest, TheChatFunctionIsTheGivenOneOrTheProgramsOwn)
{
    EXPECT_TRUE(static_cast<bool>(container->chatCompletion().llmChatProvider()));

    QString seenPrompt;
    ProviderServices s = services(clock, timers, credentials);
    s.llmChat = [&seenPrompt](const LlmConfig &, const QString &systemPrompt, const QString &) {
        seenPrompt = systemPrompt;
        return QtFuture::makeReadyFuture(QStringLiteral("reply"));
    };
    ProviderContainer replaced(&db, &prefs, s);
    EXPECT_EQ(waitFor(replaced.chatCompletion().llmChatProvider()(LlmConfig(), QStringLiteral("polish"),
                                                                  QStringLiteral("text"))),
              QStringLiteral("reply"));
    EXPECT_EQ(seenPrompt, QStringLiteral("polish"));
}

TEST_F(ContainerTest, ABackupRecordsTheProgramVersionAndTheSignedInGuest)
{
    ProviderServices s = services(clock, timers, credentials);
    s.appVersion = QStringLiteral("2.2.46+106");
    ProviderContainer versioned(&db, &prefs, s);
    waitFor(versioned.account().loadCredentials());
    waitFor(versioned.account().authStateProvider()->enterAsGuest());
    BackupService &backup = versioned.backups().backupServiceProvider();
    ASSERT_EQ(&backup, &versioned.backups().backupServiceProvider());

    const ExportOutcome outcome = waitFor(backup.exportAll());
    const ImportPreview preview = waitFor(backup.analyze(outcome.archivePath));
    QFile::remove(outcome.archivePath);
    EXPECT_EQ(preview.manifest.appVersion, QStringLiteral("2.2.46+106"));
    EXPECT_TRUE(preview.manifest.account.guest);
    EXPECT_TRUE(prefs.contains(QString::fromLatin1(BackupService::kLastExportKey)));
}
