#pragma once

#include <QtGlobal>

// Marks what libapp.so exports: the entry point and the few classes that tests and the
// host reach from C++.
#if defined(LEDRA_APP_LIBRARY)
#define LEDRA_APP_EXPORT Q_DECL_EXPORT
#else
#define LEDRA_APP_EXPORT Q_DECL_IMPORT
#endif
