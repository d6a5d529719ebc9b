#pragma once

// True when the process runs under the test suite, which sets LEDRA_RUNNING_IN_TEST.
// Read once at start-up; screens use it to switch looping motion off.
extern const bool kRunningInTest;
