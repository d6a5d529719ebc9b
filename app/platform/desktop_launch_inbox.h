#pragma once

#include "app_export.h"
#include "core/devices/share_in_channel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>

class PlatformChannels;

// The desktop's side of "ledra/share_in" and "ledra/shortcuts": the files that the file
// manager's "Open with" hands to the program and the launcher shortcut it was started with
// wait here until the application takes them ("takeIncoming", at most ten files a time;
// "takeShortcut", once), and the application is told when new ones arrive ("onIncoming",
// "onShortcut"). Files are screened when they arrive (see screenExternalPath): only readable
// regular files outside the system's trees wait, at most as many as the staging area can take;
// every other file waits as a refusal with its reason until the application takes it
// ("takeRefused") and names it in the window. Nothing is copied or changed here; the
// share-in store copies what it takes.
class LEDRA_APP_EXPORT DesktopLaunchInbox : public QObject
{
    Q_OBJECT

public:
    // At most this many files wait at a time (as many as the staging area holds).
    static constexpr int kMaxWaitingFiles = 100;

    explicit DesktopLaunchInbox(QObject *parent = nullptr);
    ~DesktopLaunchInbox() override;

    // The program's own inbox, fed by the host's launches.
    static DesktopLaunchInbox &program();

    // Answers the two channels on `channels` from now on; `channels` must outlive the inbox or
    // a later detach(). `stagingRoom` tells how many more files the staging area can take
    // (see ShareInController::stagingRoom), so that a file it could not take is refused here,
    // where the start that brought it hears of it; without it, kMaxWaitingFiles is the limit.
    void attach(PlatformChannels &channels, std::function<int()> stagingRoom = {});
    // Forgets the channels (their owner is going away); what waits stays for the next attach.
    void detach();

    // One start's request: screens the files, keeps the acceptable ones and the refusals and
    // the shortcut ("quick_note" or "quick_record"; others are ignored, an empty one changes
    // nothing), and tells the application. Returns how many of the files were refused.
    int receive(const QString &shortcut, const QStringList &files);

    int waitingFiles() const { return int(m_files.size()); }
    int waitingRefusals() const { return int(m_refused.size()); }
    QString waitingShortcut() const { return m_shortcut; }

private:
    QVariantList takeFiles();
    QVariantList takeRefused();
    bool anythingWaits() const { return !m_files.isEmpty() || !m_refused.isEmpty(); }
    void tellIncoming();
    void remindSoon();

    bool hasRoom() const;

    PlatformChannels *m_channels = nullptr;
    std::function<int()> m_stagingRoom;
    QList<QVariantMap> m_files;
    QList<ShareInRefusal> m_refused;
    QString m_shortcut;
    // While files or refusals wait, the application is reminded, less and less often, until
    // it takes them: a notice that arrives while it is still taking earlier files is dropped
    // there.
    QTimer m_remind;
    int m_remindDelayMs = 0;
};
