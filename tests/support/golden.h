#pragma once

#include <QString>

#include <gtest/gtest.h>

// Golden texts for byte-exact formats. A fixture is a file under tests/ (path relative to
// it); one trailing line feed in the file is ignored. A mismatch reports where the texts
// first differ and shows both.
::testing::AssertionResult matchesGolden(const QString &actual, const QString &fixture);
