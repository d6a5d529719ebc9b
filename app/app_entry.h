#pragma once

#include <QtGlobal>

class QQmlEngine;
class QQuickWindow;

#if defined(LEDRA_APP_LIBRARY)
#define LEDRA_APP_EXPORT Q_DECL_EXPORT
#else
#define LEDRA_APP_EXPORT Q_DECL_IMPORT
#endif

// The one entry point of libapp.so. The host hands over its engine, its window and the
// command-line arguments after the program path (which the application ignores). The
// application builds its scene into the window's content item and returns false when the
// scene could not be created.
extern "C" LEDRA_APP_EXPORT bool ledraAppStart(QQmlEngine *engine, QQuickWindow *window,
                                               int argc, const char *const *argv);

// The symbol name the host resolves.
inline constexpr const char kLedraAppEntrySymbol[] = "ledraAppStart";
