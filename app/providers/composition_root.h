#pragma once

#include "app_export.h"
#include "providers/provider_container.h"

// The program's own services for the provider container: the system clock, Qt timers, the
// desktop's credential store, the service origin and the download site from the environment,
// the running version and build number, and the sync engine. Tests build the container with fakes
// instead (ProviderServices members left unset take these same defaults).
LEDRA_APP_EXPORT ProviderServices programServices();

// The build number of the running program ("106" of the version "2.2.46+106"); empty when the
// version carries none.
LEDRA_APP_EXPORT QString buildNumberOf(const QString &applicationVersion);

// Where the sync engine joins the container: makes the engine over the container's
// database, sign-in state, sync transport, status, stages cache, timers and clock. The
// engine starts for a signed-in account and stops when the account leaves.
LEDRA_APP_EXPORT SyncEngineFactory programSyncEngine();
