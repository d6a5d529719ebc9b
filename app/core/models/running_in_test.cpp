/*
 * Sets a process-wide flag from the mere presence of an environment variable, so even the value 0
 * turns it on.
 */
#include "core/models/running_in_test.h"

#include <QtGlobal>

const bool kRunningInTest = qEnvironmentVariableIsSet("LEDRA_RUNNING_IN_TEST");
