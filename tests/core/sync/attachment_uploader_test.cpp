/*
 * Runs the attachment uploader end to end against a local service and checks what is sent, what
 * stays queued and what is left alone. A test stores a file and its row, calls onAttachmentSaved
 * or lets a retry pass run, then looks at three places: the requests the service got, the row's
 * remote address, and the queue, which maps an attachment id to its number of tries. The queue
 * lives in the store's settings, so it outlasts a restart of the uploader. Files must be saved
 * before the uploader is told of them, and retry delays pass only when a test advances the timers.
 */
#include "core/sync/attachment_uploader.h"

#include "core/auth/auth_controller.h"
#include "core/auth/auth_service.h"
#include "core/attachments/attachment_store.h"
#include "core/sync/attachment_upload_progress.h"
#include "fake_upload_store.h"
#include "support/service_harness.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kUpload = QStringLiteral("/api/upload");

// A single colour compresses to very little, so the default gives a small file whatever the size.
// Quality 100 makes Qt write the PNG uncompressed, which is how a test gets a large one.
QByteArray pngOf(QSize size, int compressionQuality = -1)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", compressionQuality);
    return bytes;
}

// The uploader wired to the stand-in service, an in-memory database and hand-driven timers.
// boot() is one start of the program with what the previous run stored.
class AttachmentUploaderTest : public ::testing::Test
{
protected:
    AttachmentUploaderTest()
    {
        harness.service().seedAccount(QStringLiteral("clerk"), QStringLiteral("secret1"));
        boot();
    }

    void boot()
    {
        // Taken down in reverse order of creation, since the uploader is built on auth and auth on
        // the service object. All three are gone before the harness restarts, and the new ones
        // take its client afterwards. Store, timers and progress are left as they were, as the
        // state a previous run leaves behind.
        uploader.reset();
        auth.reset();
        authService.reset();
        harness.restart();
        authService = std::make_unique<AuthService>(harness.client());
        auth = std::make_unique<AuthController>(*authService, harness.tokens(), harness.prefs(), harness.events(),
                                                [] { return QtFuture::makeReadyFuture(); });
        uploader = std::make_unique<AttachmentUploader>(harness.client(), store, progress, *auth, timers,
                                                        [this](const QString &path) { return readLogged(path); });
        // Belongs to the new uploader, so it has to be set again on each boot.
        uploader->setOnTooLarge([this](const QString &name) { tooLarge << name; });
    }

    void TearDown() override
    {
        // Reads are logged from other threads, so the counter is read under the same lock that
        // guards its writes.
        const QMutexLocker lock(&readsMutex);
        EXPECT_EQ(readsOnTestThread, 0) << "no file is read on the thread that asked for the upload";
    }

    // Reads as the program does, noting which file and on which thread.
    std::optional<QByteArray> readLogged(const QString &path)
    {
        {
            // Held just for the bookkeeping; the block ends before the file is read, so a slow
            // read does not block other readers.
            const QMutexLocker lock(&readsMutex);
            filesRead << path;
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                ++readsOnTestThread;
        }
        return readAttachmentBytes(path);
    }

    QStringList readPaths()
    {
        // Returns a copy made while the lock is held, so the caller can compare it at leisure.
        const QMutexLocker lock(&readsMutex);
        return filesRead;
    }

    // login gives nullopt on success. A failed ASSERT leaves just this helper, not the test that
    // called it.
    void signIn() { ASSERT_EQ(waitFor(auth->login(QStringLiteral("clerk"), QStringLiteral("secret1"))), std::nullopt); }

    // Stores the bytes as an attachment file and its row, as an attachment writer does.
    Attachment save(const QString &name, const QByteArray &bytes)
    {
        // Saving alone neither queues nor sends anything; a test must still call the uploader. Ids
        // count up from 1 in the order of saving, which some expectations rely on.
        const QString path = storeAttachmentBytes(bytes, name);
        const Attachment row = FakeUploadStore::makeRow(++lastId, name, path);
        store.rows.append(row);
        return row;
    }

    // Decoded from the stored setting each time, so tests see what a restarted program would find,
    // not what the uploader holds in memory.
    UploadQueue queue() const { return decodeUploadQueue(store.settings.value(kUploadQueueKey)); }

    void setQueue(const UploadQueue &queue) { store.settings.insert(kUploadQueueKey, encodeUploadQueue(queue)); }

    QList<StandInService::Request> uploads() { return harness.service().requestsTo(kUpload); }

    // The row must exist, as the lookup is dereferenced unchecked. An empty string means not
    // uploaded yet.
    QString remoteUrlOf(qint64 id) const { return store.row(id)->remoteUrl().value_or(QString()); }

    // The bytes the service keeps for a stored address.
    QByteArray storedBytes(const QString &remoteUrl)
    {
        return harness.service().fileBytes(remoteUrl.mid(QStringLiteral("/api/files/").size()));
    }

    ServiceHarness harness;
    FakeUploadStore store;
    AttachmentUploadProgressNotifier progress;
    ManualTimerSource timers;
    // Declared after the harness, store, progress and timers they are built with. Members are
    // destroyed in reverse order, so the uploader goes first and those it uses go later.
    std::unique_ptr<AuthService> authService;
    std::unique_ptr<AuthController> auth;
    std::unique_ptr<AttachmentUploader> uploader;
    QStringList tooLarge;
    qint64 lastId = 0;
    QMutex readsMutex;
    QStringList filesRead;
    int readsOnTestThread = 0;
};

TEST_F(AttachmentUploaderTest, aGuestsPhotoWaitsInTheQueueAndGoesUpSixSecondsAfterSignIn)
{
    // A guest's save is not sent, but it is queued with one try already counted.
    waitFor(auth->enterAsGuest());
    const QByteArray photo = pngOf({40, 30});
    const Attachment row = save(QStringLiteral("photo.png"), photo);
    waitFor(uploader->onAttachmentSaved(row));
    EXPECT_TRUE(uploads().isEmpty());
    EXPECT_EQ(queue(), (UploadQueue{{row.id(), 1}}));

    waitFor(auth->logout());
    signIn();
    // Stops one millisecond short of the delay, so the next step proves the exact moment and not
    // just that a retry comes at some time.
    timers.advance(AttachmentUploader::kRetryDelayMs - 1);
    EXPECT_TRUE(uploads().isEmpty()) << "nothing before six seconds";
    timers.advance(1);
    // The timer starts this pass, so there is no future to wait on. Both effects are awaited
    // because the address and the queue are two separate writes.
    ASSERT_TRUE(spinUntil([&] { return !remoteUrlOf(row.id()).isEmpty() && queue().empty(); }));

    ASSERT_EQ(uploads().size(), 1);
    const StandInService::Request request = uploads().front();
    EXPECT_EQ(request.query.queryItemValue(QStringLiteral("ext")), QStringLiteral("png"));
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/octet-stream"));
    EXPECT_EQ(request.header("Content-Length"), QByteArray::number(photo.size()));
    EXPECT_EQ(storedBytes(remoteUrlOf(row.id())), photo) << "sent unchanged";
}

TEST_F(AttachmentUploaderTest, queuedUploadsAreRetriedWhenTheProgramStartsSignedIn)
{
    signIn();
    const Attachment row = save(QStringLiteral("scan.pdf"), QByteArray("%PDF-1.4 scan"));
    // Written after signing in and before the restart, so the new uploader finds a stored sign-in
    // and a waiting file together.
    setQueue({{row.id(), 1}});

    boot();
    // The start itself schedules one retry; nothing in this test calls the uploader.
    EXPECT_EQ(timers.pendingCount(), 1);
    timers.advance(AttachmentUploader::kRetryDelayMs);
    ASSERT_TRUE(spinUntil([&] { return queue().empty(); }));
    EXPECT_EQ(storedBytes(remoteUrlOf(row.id())), QByteArray("%PDF-1.4 scan"));
}

TEST_F(AttachmentUploaderTest, filesGoOutOneAtATimeInTheOrderTheyWereSaved)
{
    signIn();
    const QList<Attachment> rows = {save(QStringLiteral("a.jpg"), QByteArray(300'000, 'a')),
                                    save(QStringLiteral("b.PDF"), QByteArray(300'000, 'b')),
                                    save(QStringLiteral("c.webp"), QByteArray(300'000, 'c'))};
    // Every change of the file in flight: an id when one starts, -1 when it is done.
    QList<qint64> inFlight{-1};
    // Highest count reported for any file. Reaching 300'000 shows that progress runs up to the
    // whole file.
    qint64 mostSent = 0;
    QObject::connect(&progress, &AttachmentUploadProgressNotifier::changed, [&] {
        mostSent = std::max(mostSent, progress.state().sentBytes);
        const qint64 id = progress.attachmentIdOrNone();
        if (inFlight.isEmpty() || inFlight.back() != id)
            inFlight << id;
    });

    QList<QFuture<void>> attempts;
    // All three are started before any is waited for. Waiting inside this loop would put them in
    // order by itself and prove nothing.
    for (const Attachment &row : rows)
        attempts << uploader->onAttachmentSaved(row);
    for (const QFuture<void> &attempt : attempts)
        waitFor(attempt);

    // The -1 between two ids means one file was finished before the next began; an overlap would
    // show two ids side by side.
    EXPECT_EQ(inFlight, (QList<qint64>{-1, 1, -1, 2, -1, 3, -1}));
    EXPECT_EQ(mostSent, 300'000) << "the bytes going out are reported";
    ASSERT_EQ(uploads().size(), 3);
    const char *expectedExt[] = {"jpg", "pdf", "webp"};
    for (int i = 0; i < 3; ++i) {
        // Each body is filled with its own letter, so the first byte tells which file a request
        // carried. The extension of the second is sent in lower case.
        EXPECT_EQ(uploads()[i].body.front(), char('a' + i));
        EXPECT_EQ(uploads()[i].query.queryItemValue(QStringLiteral("ext")), QString::fromUtf8(expectedExt[i]));
        EXPECT_FALSE(remoteUrlOf(rows[i].id()).isEmpty());
    }
    EXPECT_EQ(progress.state(), AttachmentUploadProgress::idle());
}

// One answer of the service and what it must do to a file that already has one try.
struct AnswerCase
{
    const char *label;
    int status;
    const char *body;
    // The queued count afterwards; -1 for no longer queued.
    int triesAfter;
};

// The fixture is already a test class, so the parameter comes in through the interface and not
// through TestWithParam.
class UploadAnswerTest : public AttachmentUploaderTest, public ::testing::WithParamInterface<AnswerCase>
{};

TEST_P(UploadAnswerTest, eachAnswerLeavesTheQueueAsItsKindDemands)
{
    const AnswerCase c = GetParam();
    signIn();
    const Attachment row = save(QStringLiteral("photo.jpg"), QByteArray("jpeg bytes"));
    // Starting at 1 keeps the outcomes apart: 2 means the failure was counted, 1 that it was not,
    // and no entry that the file was given up.
    setQueue({{row.id(), 1}});
    harness.service().answerOnce(kUpload, {c.status, QByteArray(c.body), "application/json"});

    waitFor(uploader->onAttachmentSaved(row));

    const UploadQueue after = queue();
    if (c.triesAfter < 0)
        EXPECT_FALSE(after.contains(row.id()));
    else
        EXPECT_EQ(after, (UploadQueue{{row.id(), c.triesAfter}}));
    // Holds for the refused answer that carries an address too: without "ok" the address must not
    // be stored.
    EXPECT_TRUE(remoteUrlOf(row.id()).isEmpty());
    EXPECT_EQ(progress.state(), AttachmentUploadProgress::idle()) << "a failed send never leaves it busy";
}

// 413 and 400 would come again for the same file, so it leaves the queue. 503, 408 and 429 may
// pass and cost a try, as does a 200 without "ok" or without an address. 401 is about the sign-in
// and not the file, so the count stays at 1.
INSTANTIATE_TEST_SUITE_P(
    Answers, UploadAnswerTest,
    ::testing::Values(AnswerCase{"payloadTooLarge", 413, R"({"ok":false,"error":"文件过大"})", -1},
                      AnswerCase{"badRequest", 400, R"({"ok":false})", -1},
                      AnswerCase{"unavailable", 503, R"({"ok":false})", 2}, AnswerCase{"requestTimeout", 408, "{}", 2},
                      AnswerCase{"tooManyRequests", 429, "{}", 2},
                      AnswerCase{"notOk", 200, R"({"ok":false,"url":"/api/files/ab.jpg"})", 2},
                      AnswerCase{"noUrl", 200, R"({"ok":true})", 2}, AnswerCase{"expired", 401, R"({"ok":false})", 1}),
    [](const ::testing::TestParamInfo<AnswerCase> &info) { return std::string(info.param.label); });

TEST_F(AttachmentUploaderTest, afterThreeFailuresARetryPassNoLongerTriesButAFreshSaveDoes)
{
    signIn();
    const Attachment row = save(QStringLiteral("photo.jpg"), QByteArray("jpeg bytes"));
    // One failure short of the limit: the 503 below raises 2 to 3.
    setQueue({{row.id(), 2}});
    harness.service().answerOnce(kUpload, 503, {{"ok", false}});
    waitFor(uploader->onAttachmentSaved(row));
    ASSERT_EQ(queue(), (UploadQueue{{row.id(), 3}}));

    waitFor(uploader->retryPending());
    // Still the one request from the failed save, so the pass skipped the row. The limit binds
    // retry passes alone; the direct save that follows sends the file, and its success clears the
    // entry.
    EXPECT_EQ(uploads().size(), 1);

    waitFor(uploader->onAttachmentSaved(row));
    EXPECT_EQ(uploads().size(), 2);
    EXPECT_TRUE(queue().empty());
}

TEST_F(AttachmentUploaderTest, aRetryPassSendsOnlyTheQueuedRows)
{
    signIn();
    const Attachment queued = save(QStringLiteral("queued.jpg"), QByteArray("q"));
    save(QStringLiteral("other.jpg"), QByteArray("o"));
    const Attachment uploaded = save(QStringLiteral("done.jpg"), QByteArray("d"));
    // Replaces the row just saved with one of the same id and file that already has a remote
    // address.
    store.rows.back() = FakeUploadStore::makeRow(uploaded.id(), uploaded.name(), uploaded.path(),
                                                 QStringLiteral("/api/files/done.jpg"));
    setQueue({{queued.id(), 0}, {uploaded.id(), 0}});

    waitFor(uploader->retryPending());
    // One row was never queued and another is already uploaded, so a single request remains. The
    // uploaded row's entry is not cleared by the pass.
    ASSERT_EQ(uploads().size(), 1);
    EXPECT_EQ(uploads().front().body, QByteArray("q"));
    EXPECT_EQ(queue(), (UploadQueue{{uploaded.id(), 0}}));
}

TEST_F(AttachmentUploaderTest, aRetryPassLoadsAndReadsOnlyTheQueuedFiles)
{
    signIn();
    // A long-used cabinet: many files already uploaded or never queued, two of them waiting.
    QList<Attachment> waiting;
    for (int i = 0; i < 60; ++i) {
        const Attachment row =
            save(QStringLiteral("scan%1.pdf").arg(i), QByteArray("%PDF-1.4 ") + QByteArray::number(i));
        // Two rows from the middle, so that a pass over all rows, or over the first few, would
        // show in the ids asked for and the files read.
        if (i == 17 || i == 42)
            waiting << row;
    }
    // 999 has no row and three tries. It must be dropped by its count before the store is asked,
    // and its entry stays in the queue.
    setQueue({{waiting[0].id(), 1}, {waiting[1].id(), 0}, {999, 3}});

    waitFor(uploader->retryPending());

    // One inner list: both rows are fetched with a single request to the store.
    EXPECT_EQ(store.askedFor, (QList<QList<qint64>>{{waiting[0].id(), waiting[1].id()}}))
        << "a row with three tries is not even loaded";
    EXPECT_EQ(readPaths(), (QStringList{waiting[0].path(), waiting[1].path()}));
    ASSERT_EQ(uploads().size(), 2);
    EXPECT_EQ(uploads()[0].body, QByteArray("%PDF-1.4 17"));
    EXPECT_EQ(queue(), (UploadQueue{{999, 3}}));
}

TEST_F(AttachmentUploaderTest, anOversizedPngIsSentAsJpegWithinSixteenHundredPixels)
{
    signIn();
    // Stored without compression: just over the limit.
    const Attachment row = save(QStringLiteral("whiteboard.png"), pngOf({3200, 2400}, 100));
    // Guards the set-up: if the file were within the limit, it would go out unchanged and the test
    // would check nothing.
    ASSERT_GT(QFileInfo(row.path()).size(), kUploadLimitBytes);

    waitFor(uploader->onAttachmentSaved(row));

    ASSERT_EQ(uploads().size(), 1);
    // The extension follows the bytes that are sent, not the attachment's name.
    EXPECT_EQ(uploads().front().query.queryItemValue(QStringLiteral("ext")), QStringLiteral("jpg"));
    QByteArray sent = storedBytes(remoteUrlOf(row.id()));
    QBuffer buffer(&sent);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    // Both sides are halved, 3200 x 2400 to 1600 x 1200, so the proportions hold and the longer
    // side meets the bound.
    EXPECT_EQ(reader.size(), QSize(1600, 1200));
    EXPECT_TRUE(tooLarge.isEmpty());
}

TEST_F(AttachmentUploaderTest, anOversizedPdfStaysLocalAndIsNamedToTheUser)
{
    signIn();
    // One byte over the limit. A PDF is not shrunk as a picture is, so it is neither sent nor kept
    // for a retry, and its earlier queue entry goes as well.
    const Attachment row = save(QStringLiteral("年度报告.pdf"), QByteArray(int(kUploadLimitBytes) + 1, 'p'));
    setQueue({{row.id(), 1}});

    waitFor(uploader->onAttachmentSaved(row));

    EXPECT_TRUE(uploads().isEmpty());
    EXPECT_EQ(tooLarge, QStringList{QStringLiteral("年度报告.pdf")});
    EXPECT_TRUE(queue().empty());
    EXPECT_EQ(progress.state(), AttachmentUploadProgress::idle());
}

TEST_F(AttachmentUploaderTest, recordingsOtherKindsUploadedRowsAndMissingFilesAreLeftAlone)
{
    waitFor(auth->enterAsGuest());
    // As a guest, an ordinary photo would be queued; these kinds must be turned away before that
    // step.
    const QList<Attachment> guestRows = {save(QStringLiteral("录音_0305_093000.m4a"), QByteArray("aac")),
                                         save(QStringLiteral("anim.gif"), QByteArray("gif"))};
    for (const Attachment &row : guestRows)
        waitFor(uploader->onAttachmentSaved(row));
    EXPECT_TRUE(queue().empty()) << "nothing that could never be sent waits for a sign-in";

    waitFor(auth->logout());
    signIn();
    // Each row is barred for its own reason: the kind by name, the kind by the path although the
    // name looks like a picture, a file that is not there, an address already held, and a file
    // with no bytes. None may leave a queue entry, or it would be tried again on each pass.
    const QList<Attachment> rows = {
        save(QStringLiteral("memo.m4a"), QByteArray("aac")),
        save(QStringLiteral("anim.gif"), QByteArray("gif")),
        FakeUploadStore::makeRow(++lastId, QStringLiteral("x.jpg"), QStringLiteral("/docs/r.m4a")),
        FakeUploadStore::makeRow(++lastId, QStringLiteral("gone.jpg"), harness.prefs().filePath() + ".missing"),
        FakeUploadStore::makeRow(++lastId, QStringLiteral("done.jpg"),
                                 storeAttachmentBytes(QByteArray("d"), QStringLiteral("done.jpg")),
                                 QStringLiteral("/api/files/done.jpg")),
        save(QStringLiteral("empty.jpg"), QByteArray()),
    };
    for (const Attachment &row : rows)
        waitFor(uploader->onAttachmentSaved(row));
    EXPECT_TRUE(uploads().isEmpty());
    EXPECT_TRUE(queue().empty());
}

TEST_F(AttachmentUploaderTest, anUpperCaseJpegNameUploadsAsJpg)
{
    signIn();
    // The extension is put in lower case, and "jpeg" becomes "jpg".
    const Attachment row = save(QStringLiteral("IMG_0001.JPEG"), QByteArray("jpeg"));
    waitFor(uploader->onAttachmentSaved(row));
    ASSERT_EQ(uploads().size(), 1);
    EXPECT_EQ(uploads().front().query.queryItemValue(QStringLiteral("ext")), QStringLiteral("jpg"));
}

TEST_F(AttachmentUploaderTest, attemptsEndingTogetherNeverLoseACount)
{
    waitFor(auth->enterAsGuest());
    const Attachment first = save(QStringLiteral("a.jpg"), QByteArray("a"));
    const Attachment second = save(QStringLiteral("b.jpg"), QByteArray("b"));
    // Three attempts are under way before any is waited for, two of them for the same row. Each
    // must add to the queue the one before it left; working from an older copy would lose a count,
    // giving 1 instead of 2 for the first row.
    const QList<QFuture<void>> attempts = {uploader->onAttachmentSaved(first), uploader->onAttachmentSaved(second),
                                           uploader->onAttachmentSaved(first)};
    for (const QFuture<void> &attempt : attempts)
        waitFor(attempt);
    EXPECT_EQ(queue(), (UploadQueue{{first.id(), 2}, {second.id(), 1}}));
}

TEST_F(AttachmentUploaderTest, aSaveWhileTheSameFileIsGoingUpDoesNotSendItTwice)
{
    signIn();
    const Attachment row = save(QStringLiteral("a.jpg"), QByteArray("a"));
    const QFuture<void> first = uploader->onAttachmentSaved(row);
    // Asked for again before the first attempt has been waited for. Its future must still finish,
    // though it leads to no second request.
    const QFuture<void> second = uploader->onAttachmentSaved(row);
    waitFor(first);
    waitFor(second);
    EXPECT_EQ(uploads().size(), 1);
}

TEST_F(AttachmentUploaderTest, aLostConnectionCountsAsATryAndNeverFailsTheCaller)
{
    signIn();
    const Attachment row = save(QStringLiteral("a.jpg"), QByteArray("a"));
    ServiceConfig unreachable = harness.config();
    unreachable.apiOrigin = QStringLiteral("http://127.0.0.1:1");
    // A client side that cannot reach the service, with the stored sign-in.
    auto client = std::make_unique<ServiceClient>(unreachable, harness.tokens(), harness.events());
    // A second uploader sharing the fixture's store, progress and sign-in, without the logging
    // reader. It is declared after its client and so is destroyed before it.
    AttachmentUploader offline(*client, store, progress, *auth, timers);

    // The network failure must end inside the uploader: the future finishes normally, and the one
    // trace is a first try in the queue.
    EXPECT_NO_THROW(waitFor(offline.onAttachmentSaved(row)));
    EXPECT_EQ(queue(), (UploadQueue{{row.id(), 1}}));
}

}  // namespace
