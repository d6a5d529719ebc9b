/*
 * Runs each keychain operation as an asynchronous QtKeychain job and hands the caller a future of
 * its reply. The three operations differ only in the job they prepare; one shared helper starts it
 * and maps the way it ends to a reply, so a keychain failure arrives as a reply and not as an
 * exception.
 */
#include "core/platform/keychain_credential_store.h"

#include <QPromise>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// Runs a prepared job and turns its end into a reply. Jobs delete themselves when done.
QFuture<CredentialReply> run(QKeychain::Job *job, bool isRemove)
{
    // Shared because QPromise cannot be copied, yet both the slot and the return below need it.
    auto promise = std::make_shared<QPromise<CredentialReply>>();
    promise->start();
    // Connected before start(), so that the end of the job cannot be missed.
    QObject::connect(job, &QKeychain::Job::finished, job, [promise, isRemove](QKeychain::Job *done) {
        CredentialReply reply;
        switch (done->error()) {
        case QKeychain::NoError:
            if (auto *reader = qobject_cast<QKeychain::ReadPasswordJob *>(done))
                reply = CredentialReply::found(reader->textData());
            else
                reply = CredentialReply::done();
            break;
        case QKeychain::EntryNotFound:
            // Removing an entry that is not there already leaves the wanted state, so it counts as
            // done.
            reply = isRemove ? CredentialReply::done() : CredentialReply::missing();
            break;
        default:
            // No backend, no D-Bus session, access refused or another failure: in every
            // case nothing could be stored there.
            reply = CredentialReply::unreachable();
            break;
        }
        promise->addResult(reply);
        promise->finish();
    });
    job->setInsecureFallback(false);
    job->start();
    return promise->future();
}

}  // namespace

KeychainCredentialStore::KeychainCredentialStore(QString serviceName, QObject *parent)
    : QObject(parent), m_service(std::move(serviceName))
{
}

QFuture<CredentialReply> KeychainCredentialStore::read(const QString &key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service, this);
    job->setKey(key);
    return run(job, false);
}

QFuture<CredentialReply> KeychainCredentialStore::write(const QString &key, const QString &value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service, this);
    job->setKey(key);
    job->setTextData(value);
    return run(job, false);
}

QFuture<CredentialReply> KeychainCredentialStore::remove(const QString &key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service, this);
    job->setKey(key);
    return run(job, true);
}
