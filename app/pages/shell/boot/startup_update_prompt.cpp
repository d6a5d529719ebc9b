#include "pages/shell/boot/startup_update_prompt.h"

#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "design_system/window_sheet.h"
#include "providers/provider_container.h"

#include <QPointer>
#include <QPromise>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace StartupUpdatePrompt {

bool claim(PreferenceStore &prefs, const UpdateCheckState &state)
{
    if (state.phase != UpdateCheckPhase::available || !state.manifest)
        return false;
    const QString version = state.manifest->version;
    if (prefs.getString(kPromptedVersionKey).value_or(QString()) == version)
        return false;
    prefs.setString(kPromptedVersionKey, version);
    return true;
}

QFuture<bool> maybePrompt(PreferenceStore &prefs, const UpdateCheckState &state, TimerSource &timers,
                          std::function<void(const UpdateManifest &)> show)
{
    if (!claim(prefs, state))
        return QtFuture::makeReadyFuture(false);
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    timers.startOneShot(kWaitMillis, [promise, show = std::move(show), manifest = *state.manifest] {
        show(manifest);
        promise->addResult(true);
        promise->finish();
    });
    return promise->future();
}

QFuture<bool> runAfterSilentCheck(ProviderContainer &container)
{
    QPointer<ProviderContainer> providers(&container);
    return maybePrompt(container.foundation().prefsProvider(), container.shell().updateCheckProvider()->state(),
                       container.foundation().timers(), [providers](const UpdateManifest &) {
                           // The dialog reads the manifest from the update check itself.
                           if (!providers)
                               return;
                           auto *host = qobject_cast<QQuickItem *>(providers->shell().navigator()->overlayParent());
                           if (!host)
                               return;
                           // Over the whole window like the settings dialogs; the dialog closes
                           // itself with destroy().
                           QQuickItem *dialog = showOnWindow(qmlEngine(host), host,
                                                             QStringLiteral("pages/settings/UpdateDialog.qml"), {});
                           if (!dialog)
                               return;
                           QQmlEngine::setObjectOwnership(dialog, QQmlEngine::JavaScriptOwnership);
                           dialog->setZ(950);
                       });
}

}  // namespace StartupUpdatePrompt
