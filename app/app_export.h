#pragma once

#include <QtGlobal>

// Marks what libapp.so exports: its entry point, and the platform services that tests reach.
#if defined(LEDRA_APP_LIBRARY)
#define LEDRA_APP_EXPORT Q_DECL_EXPORT
#else
#define LEDRA_APP_EXPORT Q_DECL_IMPORT
#endif
