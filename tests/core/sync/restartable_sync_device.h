#pragma once

#include "sync_device.h"

#include <memory>

// One device of an account whose program can end and start again: the data folder, the clock
// and what the credential store held outlive the parts, which are made anew over them. The
// engine of a program started with an account stored starts by itself, as the program's does.
class RestartableSyncDevice : public SyncDeviceHome
{
public:
    RestartableSyncDevice(StandInService &service, const QDateTime &start)
        : SyncDeviceHome(start), m_service(service), m_origin(service.origin())
    {
        make({});
    }

    ManualSyncParts &parts() { return *m_parts; }
    SyncEngine &engine() { return *m_parts->engine; }
    TaskDao &dao() { return m_parts->db.taskDao(); }
    AppDatabase &db() { return m_parts->db; }
    AuthController &auth() { return *m_parts->auth; }
    SyncPhase phase() const { return m_parts->status.state().phase; }

    void signIn(const QString &username, const QString &password) { signInSyncParts(*m_parts, username, password); }
    bool settle() { return settleSyncParts(*m_parts); }
    // Sends what is pending and checks with a pass, as the program does before a sign-out or
    // an overwriting import. The number of changes left unsent (-1: no answer in time).
    int sendPending()
    {
        QFuture<int> sent = m_parts->engine->sendBeforeSignOut(SyncEngine::kPushDebounceMs * 40);
        while (!sent.isFinished()) {
            // The time moves on only while a push waits for it: the engine reads what is
            // pending before it pushes, and a wait that ran out meanwhile would end the send.
            if (!spinUntil([&] {
                    return sent.isFinished() || (!m_parts->engine->isBusy() && !m_parts->engine->dirtyKeys().isEmpty());
                }))
                break;
            if (!sent.isFinished())
                m_parts->timers.advance(SyncEngine::kPushDebounceMs);
        }
        return sent.isFinished() ? sent.result() : -1;
    }
    // Signs out the way the program does: what is pending goes up first, while the service
    // answers. The number of changes left unsent.
    int signOut()
    {
        const int unsent = sendPending();
        waitFor(m_parts->auth->logout());
        return unsent;
    }
    bool receiveSignal() { return receiveSyncSignal(*m_parts); }
    // Waits until the device has read every change signal the service sent it so far (its
    // pass then waits for the debounce). False when the service's ping goes unanswered.
    bool readSignals()
    {
        const QString connection = m_parts->engine->connectionId();
        if (connection.isEmpty() || !m_parts->engine->wsConnected())
            return true;
        const int answered = m_service.pongsOf(connection);
        m_service.pingConnection(connection);
        return spinUntil([&] { return m_service.pongsOf(connection) > answered; });
    }

    // Lets the change signals that the service sent run their pass; true when none was sent.
    bool takeSignal()
    {
        if (!readSignals())
            return false;
        if (!m_parts->engine->signalPending())
            return true;
        m_parts->timers.advance(SyncEngine::kSignalDebounceMs);
        return settle();
    }

    // Ends the program as it stands, whatever it is doing, and starts it again over the same
    // folder. When an account is signed in, waits until the engine runs and listens for the
    // change signal again; false when it does not.
    bool restart()
    {
        const QMap<QString, QString> kept = m_parts->credentials.entries();
        m_parts.reset();
        make(kept);
        if (!m_parts->auth->state().isAccount())
            return true;
        return spinUntil([this] { return m_parts->engine->isRunning() && m_parts->engine->wsConnected(); });
    }

private:
    void make(const QMap<QString, QString> &kept)
    {
        m_parts = std::make_unique<ManualSyncParts>(home.path(), m_origin, clock, true, kept);
    }

    StandInService &m_service;
    QString m_origin;
    std::unique_ptr<ManualSyncParts> m_parts;
};
