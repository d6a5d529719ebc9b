#pragma once

#include "app_export.h"
#include "core/update/update_check.h"

#include <QFuture>
#include <QString>

#include <functional>

class PreferenceStore;
class ProviderContainer;
class TimerSource;

// The new-version dialog offered by itself at start, at most once per manifest version on
// this device (a later run with the same version stays silent; a newer version asks again).
namespace StartupUpdatePrompt {

// The manifest version last offered at start.
inline const QString kPromptedVersionKey = QStringLiteral("update.auto_prompted_version.v1");
// The pause after the first frame before the dialog shows.
inline constexpr int kWaitMillis = 1500;

// Whether to offer the dialog now: a new version is available, with a manifest, and it is
// not the version offered last. The version is stored before anything is shown, so it
// counts as offered even when the program closes during the wait.
LEDRA_APP_EXPORT bool claim(PreferenceStore &prefs, const UpdateCheckState &state);

// claim(), then after the pause the show routine with the manifest; gives whether it
// offered the dialog.
LEDRA_APP_EXPORT QFuture<bool> maybePrompt(PreferenceStore &prefs, const UpdateCheckState &state, TimerSource &timers,
                                           std::function<void(const UpdateManifest &)> show);

// The root scene's call after the silent check: shows the new-version dialog over the root
// navigator's overlay when it still exists.
LEDRA_APP_EXPORT QFuture<bool> runAfterSilentCheck(ProviderContainer &container);

}  // namespace StartupUpdatePrompt
