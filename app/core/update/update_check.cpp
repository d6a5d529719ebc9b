/*
 * Compares the running build with the one in the fetched manifest and keeps the outcome as one
 * state for the UI. The silent check and the user's check both go through
 * AppUpdater::fetchManifest and finish in a continuation bound to the controller. Each outcome is
 * built as a whole new state and handed to setState, which announces it.
 */
#include "core/update/update_check.h"

#include "core/update/app_updater.h"
#include "core/update/download_site.h"

#include <QDebug>

QString updateCheckFailedMessage()
{
    return QStringLiteral("检查失败，请稍后重试");
}

// A negative number passes through unchanged; the checks test for a local build above 0, so it
// counts like 0 there.
qint64 localBuildOf(const QString &buildText)
{
    bool ok = false;
    const qint64 build = buildText.toLongLong(&ok, 10);
    if (!ok)
        return 0;
    return build >= 1000 ? build % 1000 : build;
}

UpdateCheckController::UpdateCheckController(const QString &buildText, QObject *parent)
    : QObject(parent), m_localBuild(localBuildOf(buildText))
{
}

// The state is replaced before the signal goes out, so a slot that reads the properties sees the
// new values.
void UpdateCheckController::setState(UpdateCheckState state)
{
    m_state = std::move(state);
    emit stateChanged();
}

// The phase is tested as well because the manifest of an earlier fetch stays in the state while
// checking and after an error.
QString UpdateCheckController::newVersion() const
{
    return available() && m_state.manifest ? m_state.manifest->version : QString();
}

QFuture<void> UpdateCheckController::silentCheck(AppUpdater &updater)
{
    // Set before the request goes out, so overlapping calls never fetch twice.
    if (m_silentDone)
        return QtFuture::makeReadyFuture();
    // Also set when the next test ends the call, so a site configured later in the run brings no
    // silent check.
    m_silentDone = true;
    const qint64 local = m_localBuild;
    if (local <= 0 || !updater.isConfigured())
        return QtFuture::makeReadyFuture();
    return updater.fetchManifest().then(this, [this, local](const UpdateManifestFetch &fetched) {
        const std::optional<UpdateManifest> &manifest = fetched.manifest;
        qDebug().noquote() << QStringLiteral("[selfupdate] silentCheck: local=%1 remote=%2")
                                  .arg(local)
                                  .arg(manifest ? QString::number(manifest->build) : QStringLiteral("null"));
        // A failed fetch or a build that is not newer leaves the state as it was, with no signal
        // and no error shown.
        if (!manifest || manifest->build <= local)
            return;
        UpdateCheckState next;
        next.phase = UpdateCheckPhase::available;
        next.manifest = manifest;
        setState(std::move(next));
    });
}

QFuture<UpdateCheckPhase> UpdateCheckController::checkNow(AppUpdater &updater)
{
    // Starts from a copy, so the last manifest is kept through the check.
    UpdateCheckState checking = m_state;
    checking.phase = UpdateCheckPhase::checking;
    checking.dismissed = true;
    setState(checking);
    if (!updater.isConfigured()) {
        UpdateCheckState next = m_state;
        next.phase = UpdateCheckPhase::error;
        next.error = updatesNotConfiguredMessage();
        setState(std::move(next));
        return QtFuture::makeReadyFuture(UpdateCheckPhase::error);
    }
    const qint64 local = m_localBuild;
    return updater.fetchManifest().then(this, [this, local](const UpdateManifestFetch &fetched) {
        const std::optional<UpdateManifest> &manifest = fetched.manifest;
        // Reads the state again when the answer arrives, not the copy taken before the request, so
        // changes made in between are kept.
        UpdateCheckState next = m_state;
        next.dismissed = true;
        if (!manifest) {
            next.phase = UpdateCheckPhase::error;
            next.error = fetched.problem.value_or(updateCheckFailedMessage());
        } else {
            next.manifest = manifest;
            next.error.reset();
            // Local 106 against 107 is available; 106 against 106, or an unknown local build of 0,
            // is up to date.
            next.phase = local > 0 && manifest->build > 0 && local < manifest->build ? UpdateCheckPhase::available
                                                                                     : UpdateCheckPhase::upToDate;
        }
        setState(next);
        return next.phase;
    });
}

void UpdateCheckController::dismissDot()
{
    if (m_state.dismissed)
        return;
    UpdateCheckState next = m_state;
    next.dismissed = true;
    setState(std::move(next));
}
