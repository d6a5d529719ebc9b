/*
 * Takes delivered files into the staging folder and keeps the list of them in the preferences.
 * absorb() puts the state of one delivery into a Run and absorbNext() works through its entries
 * one by one: name check, screening and reading on a worker, copying, then a new list entry. The
 * list is read once at the start of a run and written back at its end, so a removal or a second
 * delivery in between would be overwritten; callers have to run these operations one after
 * another.
 */
#include "core/devices/share_in_store.h"

#include "core/attachments/attachment_store.h"
#include "core/files/external_file_rules.h"
#include "core/files/file_io.h"
#include "core/files/file_names.h"
#include "core/files/native_file.h"
#include "core/platform/app_paths.h"
#include "core/platform/preference_store.h"
#include "core/platform/worker.h"

#include <QFile>
#include <QFileInfo>
#include <QPromise>

namespace {

// A file of a delivery as found on disk; bytes only for a file that passed every check.
struct ScreenedFile
{
    ExternalPathVerdict verdict = ExternalPathVerdict::vanished;
    QByteArray bytes;
};

// Blocking: screens the path (nothing is read from the system's trees, links followed) and
// reads what it leads to, at most one byte over the limit.
ScreenedFile screenAndRead(const QString &path)
{
    const ExternalPathVerdict verdict = screenExternalPath(path);
    if (verdict != ExternalPathVerdict::accepted)
        return {verdict, {}};
    QFile file;
    // Opens the canonical path, with links resolved, and not the path as it was delivered.
    if (!openNativeForReading(file, nativeFileFacts(path).canonical))
        return {ExternalPathVerdict::unreadable, {}};
    // The one extra byte tells a file of exactly the limit, which passes, from a longer one,
    // without reading the rest of a huge file.
    QByteArray bytes = file.read(kExternalFileMaxBytes + 1);
    // Has to come before the size tests: a failed read also gives an empty array and would
    // otherwise be reported as an empty file.
    if (file.error() != QFileDevice::NoError)
        return {ExternalPathVerdict::unreadable, {}};
    if (bytes.size() > kExternalFileMaxBytes)
        return {ExternalPathVerdict::oversized, {}};
    if (bytes.isEmpty())
        return {ExternalPathVerdict::empty, {}};
    return {ExternalPathVerdict::accepted, std::move(bytes)};
}

}  // namespace

QString shareInDir()
{
    return AppPaths::documentsDir() + QStringLiteral("/share_in");
}

QFuture<std::optional<QByteArray>> readShareInBytes(const QString &path)
{
    return runOnWorker([path]() -> std::optional<QByteArray> {
        ScreenedFile file = screenAndRead(path);
        if (file.verdict == ExternalPathVerdict::accepted)
            return std::move(file.bytes);
        // An empty file is a valid answer here, told apart from the failures, which give nothing;
        // absorbNext() refuses the same verdict.
        if (file.verdict == ExternalPathVerdict::empty)
            return QByteArray();
        return std::nullopt;
    });
}

QString writeShareInCopy(const QByteArray &bytes, const QString &name, const Clock &clock)
{
    const QString dir = shareInDir();
    ensureFolder(dir);
    return writeNumberedNewFile(dir, QStringLiteral("in"), clock.nowMicros(), storedExtension(name), bytes);
}

QFuture<QString> defaultShareInStoreBytes(const QByteArray &bytes, const QString &name)
{
    // Both arguments are captured by value because the worker may run after the caller's
    // references are gone.
    return runOnWorker([bytes, name] { return writeShareInCopy(bytes, name, systemClock()); });
}

void deleteShareInFile(const QString &path)
{
    deleteAttachmentFile(path);
}

// The state of one absorb() call. Each pending continuation holds it through the shared pointer,
// so it lives until the promise is finished.
struct ShareInStore::Run
{
    QList<ShareInIncoming> incoming;
    qsizetype next = 0;
    QList<ShareInItem> out;
    int room = 0;
    ShareInAbsorbOutcome outcome;
    QPromise<ShareInAbsorbOutcome> promise;
};

ShareInStore::ShareInStore(PreferenceStore &prefs, StoreBytes storeBytes, const Clock &clock, QObject *parent)
    : QObject(parent), m_prefs(prefs), m_storeBytes(std::move(storeBytes)), m_clock(clock)
{
}

QList<ShareInItem> ShareInStore::items() const
{
    return ShareInItem::listFromJson(m_prefs.getString(kShareInItemsKey).value_or(QString()));
}

QFuture<ShareInAbsorbOutcome> ShareInStore::absorb(const QList<ShareInIncoming> &incoming)
{
    auto run = std::make_shared<Run>();
    run->incoming = incoming;
    run->out = items();
    // With 97 stored items the room is 3. A stored list longer than the maximum makes it negative,
    // which is why absorbNext() tests for less than 1 and not for 0.
    run->room = kShareInMaxItems - int(run->out.size());
    run->promise.start();
    QFuture<ShareInAbsorbOutcome> result = run->promise.future();
    absorbNext(run);
    return result;
}

void ShareInStore::absorbNext(const std::shared_ptr<Run> &run)
{
    while (run->next < run->incoming.size()) {
        // The position advances for refused entries too, so they use up the delivery's allowance:
        // the eleventh entry has position 10 and is over the limit even if the first ten were all
        // refused.
        const qsizetype position = run->next++;
        const ShareInIncoming entry = run->incoming.at(position);
        if (position >= kShareInMaxPerDelivery || run->room < 1) {
            ++run->outcome.overLimit;
            run->outcome.refusals.append(
                {entry.name, position >= kShareInMaxPerDelivery ? kShareInDeliveryLimitReason : kShareInFullReason});
            continue;
        }
        // The name is judged before the disk is touched, so a refused type costs no worker run.
        if (!externalFileAllowed(entry.name)) {
            ++run->outcome.refused;
            run->outcome.refusals.append({entry.name, externalPathVerdictText(ExternalPathVerdict::refusedType)});
            continue;
        }
        // The worker gets just the path. The continuations are bound to this object and run on its
        // thread, so the Run needs no lock.
        runOnWorker([path = entry.path] { return screenAndRead(path); })
            .then(this,
                  [this, run, entry](const ScreenedFile &file) {
                      if (file.verdict != ExternalPathVerdict::accepted) {
                          if (file.verdict == ExternalPathVerdict::oversized)
                              ++run->outcome.oversized;
                          else if (file.verdict == ExternalPathVerdict::refusedType
                                   || file.verdict == ExternalPathVerdict::program)
                              ++run->outcome.refused;
                          else
                              ++run->outcome.skipped;
                          run->outcome.refusals.append({entry.name, externalPathVerdictText(file.verdict)});
                          return QFuture<void>(QtFuture::makeReadyFuture());
                      }
                      const qint64 size = file.bytes.size();
                      // Gives a future inside a future; unwrap() below flattens it, so that the
                      // steps after it wait for the copy as well.
                      return m_storeBytes(file.bytes, entry.name)
                          .then(this, [this, run, entry, size](const QString &storedPath) {
                              const qint64 now = m_clock.nowMillis();
                              // Example: entry id "a", time 1000 and five items in the list give
                              // "a_10005". The count grows with each added item, so two entries
                              // with the same id staged in the same millisecond still differ.
                              run->out.append({entry.id + QLatin1Char('_') + QString::number(now)
                                                   + QString::number(run->out.size()),
                                               entry.name, storedPath, entry.mime, size, now});
                              ++run->outcome.added;
                              --run->room;
                          });
                  })
            .unwrap()
            .onFailed(this,
                      [run, entry] {
                          // Placed after unwrap(), this catches a failure of the reading as well
                          // as of the copying. It also turns the failure into a normal end,
                          // without which the next step would not run and the promise would stay
                          // open.
                          ++run->outcome.skipped;
                          run->outcome.refusals.append({entry.name, kShareInCopyFailedReason});
                      })
            .then(this, [this, run] { absorbNext(run); });
        // Leaves the loop after starting one file; the last continuation calls absorbNext() again,
        // which resumes at the advanced position. Files are therefore handled strictly in delivery
        // order and the refusals keep that order.
        return;
    }
    // Saved before the promise is finished, so whoever waits for the outcome finds the new items
    // in items().
    if (run->outcome.added > 0)
        save(run->out);
    run->promise.addResult(run->outcome);
    run->promise.finish();
}

void ShareInStore::removeIds(const QStringList &ids)
{
    if (ids.isEmpty())
        return;
    QList<ShareInItem> kept;
    for (const ShareInItem &item : items()) {
        if (ids.contains(item.id))
            deleteShareInFile(item.path);
        else
            kept.append(item);
    }
    save(kept);
}

void ShareInStore::save(const QList<ShareInItem> &items)
{
    m_prefs.setString(kShareInItemsKey, ShareInItem::listToJson(items));
}
