#pragma once

#include "core/platform/clock.h"

#include <QString>

// A generated template identifier: the prefix, the clock's epoch milliseconds in base 36 and a
// random number below 2^24 in base 36, left-padded with "0" to four digits. Shared by the
// document and notify templates ("dt", "nt").
QString newTemplateId(const QString &prefix, const Clock &clock);
