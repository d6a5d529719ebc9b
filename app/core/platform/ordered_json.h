#pragma once

#include <nlohmann/json.hpp>

// JSON whose objects keep their keys in insertion order. Synchronised documents are
// compared as text, so every persisted document is built with this type.
using OrderedJson = nlohmann::ordered_json;
