#pragma once

#include "app_export.h"

class QQmlEngine;
class QQuickWindow;

// The one entry point of libapp.so. The host hands over its engine, its window and the
// command-line arguments after the program path (which the application ignores). The
// application builds its scene into the window's content item and returns false when the
// scene could not be created.
extern "C" LEDRA_APP_EXPORT bool ledraAppStart(QQmlEngine *engine, QQuickWindow *window,
                                               int argc, const char *const *argv);

// The symbol name the host resolves.
inline constexpr const char kLedraAppEntrySymbol[] = "ledraAppStart";
