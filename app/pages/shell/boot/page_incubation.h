#pragma once

#include "app_export.h"

class QQmlEngine;
class QQuickWindow;

// Makes what the engine creates asynchronously (a section's screen in the desktop shell) in
// slices of a few milliseconds back to back, going back to the event loop between them so that
// frames are drawn and input is handled meanwhile. Qt Quick's own window controller incubates
// only about a third of a frame after each frame, which on a slow renderer spreads a page over
// dozens of frames. The controller belongs to the window and replaces the engine's.
LEDRA_APP_EXPORT void incubateInSlices(QQmlEngine *engine, QQuickWindow *window);
