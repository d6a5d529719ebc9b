#pragma once

#include <QString>

// The yardstick of the start-up runs: the live tasks of a database file, read with the
// SQLite C API into a plain list model and shown in a bare Qt Quick window (one ListView
// with two lines of text a row), on whatever platform and backend the environment names.
// It reports through the same probe as the program (OMBREL_STARTUP_PROBE...) and returns
// the exit code once the probe is done. Needs a QGuiApplication.
int runBareListWindow(const QString &databaseFile);
