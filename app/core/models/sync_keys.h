#pragma once

#include "core/models/enums.h"

#include <QString>

#include <optional>

// Which synchronised document holds the records of a work module or of a tombstone kind.
// Records of a module without a document (duty) stay on the device and never get a
// tombstone of their own.

// The document key of a module's records, or nothing for a module that is not synchronised.
std::optional<QString> moduleDocumentKey(WorkModule module);

// The document key for a tombstone kind: "task", "attachment" or the value name of a
// synchronised module; nothing for every other text.
std::optional<QString> syncKeyOfKind(const QString &kind);
