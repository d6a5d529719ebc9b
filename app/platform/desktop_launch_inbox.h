#pragma once

#include "app_export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

class AppToast;
class PlatformChannels;

// Why a file handed to the program at its start is not taken in.
enum class LaunchFileVerdict {
    accepted,
    vanished,     // nothing is there (any more), or a link that leads nowhere
    folder,
    special,      // a pipe, socket or device
    unreadable,   // no permission, or it cannot be opened
    empty,
    oversized,    // over 20 MiB
    refusedType,  // an executable or installer type
};

// Looks at what is at `path` without changing it; a regular file is opened for reading only
// to learn that it can be.
LEDRA_APP_EXPORT LaunchFileVerdict screenLaunchFile(const QString &path);

// The one toast that names the files left out of one start, or "" when none was. `refused`
// pairs each left-out path with its verdict.
LEDRA_APP_EXPORT QString launchRefusalNotice(const QList<QPair<QString, LaunchFileVerdict>> &refused);

// The desktop's side of "ledra/share_in" and "ledra/shortcuts": the files that the file
// manager's "Open with" hands to the program and the launcher shortcut it was started with
// wait here until the application takes them ("takeIncoming", at most ten files a time;
// "takeShortcut", once), and the application is told when new ones arrive ("onIncoming",
// "onShortcut"). Files are screened when they arrive: only readable regular files wait, the
// others are named in one toast. Nothing is copied or changed here; the share-in store copies
// what it takes.
class LEDRA_APP_EXPORT DesktopLaunchInbox : public QObject
{
    Q_OBJECT

public:
    // At most this many files wait at a time.
    static constexpr int kMaxWaitingFiles = 100;

    explicit DesktopLaunchInbox(QObject *parent = nullptr);
    ~DesktopLaunchInbox() override;

    // The program's own inbox, fed by the host's launches.
    static DesktopLaunchInbox &program();

    // Answers the two channels on `channels` from now on; `channels` must outlive the inbox or
    // a later detach().
    void attach(PlatformChannels &channels);
    // Forgets the channels (their owner is going away); what waits stays for the next attach.
    void detach();
    // Where the notices of left-out files go; they wait until the toast is on screen.
    void setToast(AppToast *toast);

    // One start's request: screens the files, keeps the acceptable ones and the shortcut
    // ("quick_note" or "quick_record"; others are ignored, an empty one changes nothing),
    // and tells the application.
    void receive(const QString &shortcut, const QStringList &files);

    int waitingFiles() const { return int(m_files.size()); }
    QString waitingShortcut() const { return m_shortcut; }

signals:
    // One start left files out; the text is the toast's.
    void filesRefused(const QString &notice);

private:
    QVariantList takeFiles();
    void tellIncoming();
    void remindSoon();
    void flushNotices();

    PlatformChannels *m_channels = nullptr;
    QPointer<AppToast> m_toast;
    QList<QVariantMap> m_files;
    QString m_shortcut;
    QStringList m_notices;
    // While files wait, the application is reminded, less and less often, until it takes
    // them: a notice that arrives while it is still taking earlier files is dropped there.
    QTimer m_remind;
    int m_remindDelayMs = 0;
};
