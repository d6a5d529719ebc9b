#pragma once

#include "core/update/update_manifest.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <optional>

class AppUpdater;

enum class UpdateCheckPhase { idle, checking, available, upToDate, error };

// The update check at one moment. dismissed: the user has seen the new version, so the
// new-version dot is hidden.
struct UpdateCheckState
{
    UpdateCheckPhase phase = UpdateCheckPhase::idle;
    // The last manifest fetched.
    std::optional<UpdateManifest> manifest;
    // Meaningful in the error phase.
    std::optional<QString> error;
    bool dismissed = false;

    bool showsDot() const { return phase == UpdateCheckPhase::available && !dismissed; }
};

// The error of a user's check whose request failed for an ordinary reason (the network, the
// site's status, an unusable manifest); an answer that was refused gives its own reason.
QString updateCheckFailedMessage();

// The local build number as compared with the manifest's: the decimal integer of the
// platform's build text, reduced modulo 1000 from 1000 up (2106 gives 106); 0 when the text
// is not a decimal integer. A local build of 0 never counts as older.
qint64 localBuildOf(const QString &buildText);

// Checks for a newer build: silently once per run at start (only ever turning to available,
// which lights the new-version dot) and on demand from the update section (through checking
// to available, up to date or error, each with the dot hidden).
class UpdateCheckController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool checking READ checking NOTIFY stateChanged)
    Q_PROPERTY(bool available READ available NOTIFY stateChanged)
    Q_PROPERTY(bool showsDot READ showsDot NOTIFY stateChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString newVersion READ newVersion NOTIFY stateChanged)
public:
    // buildText: the application's build number from its version information.
    explicit UpdateCheckController(const QString &buildText, QObject *parent = nullptr);

    const UpdateCheckState &state() const { return m_state; }

    // Acts on the first call of the run only; later calls finish at once. Never fails.
    QFuture<void> silentCheck(AppUpdater &updater);
    // The user's check; gives the phase it ended in. Without a download site it ends in error
    // with the not-configured text and requests nothing. Never fails.
    QFuture<UpdateCheckPhase> checkNow(AppUpdater &updater);
    // Hides the new-version dot.
    void dismissDot();

    bool checking() const { return m_state.phase == UpdateCheckPhase::checking; }
    bool available() const { return m_state.phase == UpdateCheckPhase::available; }
    bool showsDot() const { return m_state.showsDot(); }
    QString errorText() const { return m_state.error.value_or(QString()); }
    // The manifest's version while an update is available; empty otherwise.
    QString newVersion() const;

signals:
    void stateChanged();

private:
    void setState(UpdateCheckState state);

    qint64 m_localBuild;
    bool m_silentDone = false;
    UpdateCheckState m_state;
};
