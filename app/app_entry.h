#pragma once

#include "app_export.h"

class QQmlEngine;
class QQuickWindow;

// The one entry point of libapp.so. The host hands over its engine, its window and the
// command-line arguments after the program path (which the application ignores). The
// application builds its scene into the window's content item and returns false when the
// scene could not be created.
extern "C" LEDRA_APP_EXPORT bool ledraAppStart(QQmlEngine *engine, QQuickWindow *window, int argc,
                                               const char *const *argv);

// What a start of the program asks of the running application, handed over by the host after
// ledraAppStart (for the start that opened the window) and again for each later start of the
// program with the same data folder: `shortcut` is null, "quick_note" or "quick_record";
// `files` are `fileCount` paths as the system's bytes (UTF-8 for most names; a name that is
// not UTF-8 keeps its own bytes), as the start was given them, not yet checked. The
// application keeps the files it can take for its "ledra/share_in" and "ledra/shortcuts"
// channels, names the others in the window, and returns how many it refused.
extern "C" LEDRA_APP_EXPORT int ledraAppReceiveLaunch(const char *shortcut, int fileCount, const char *const *files);

// The symbol names the host resolves.
inline constexpr const char kLedraAppEntrySymbol[] = "ledraAppStart";
inline constexpr const char kLedraAppLaunchSymbol[] = "ledraAppReceiveLaunch";
