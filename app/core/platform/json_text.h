#pragma once

#include "core/platform/ordered_json.h"

#include <QByteArray>
#include <QString>

#include <string>

#include <optional>

// Text in and out of OrderedJson without exceptions: the shared plumbing of the document
// codecs. Written text is compact (no spaces) with non-ASCII characters as they are, so that
// equal documents give equal bytes.
namespace JsonText {

// How deeply arrays and objects may nest in JSON read from outside (archives, synced
// documents, service and model answers, preferences). The program's own documents nest a few
// levels; a deeper text is refused as not JSON, so a hostile one can never exhaust the stack
// of the code that walks, copies or writes the value.
inline constexpr int kMaxDepth = 256;

// The parsed value, or nothing when the text (taken as it is, not trimmed) is not JSON or
// nests deeper than kMaxDepth.
std::optional<OrderedJson> parse(const QString &text);
// The same for UTF-8 bytes.
std::optional<OrderedJson> parseUtf8(const QByteArray &bytes);
// The same, but the parser's own message (in English) when the text is not JSON.
std::optional<OrderedJson> parseUtf8(const std::string &utf8, std::string *error);

// Compact text of a value.
QString dump(const OrderedJson &value);

// A JSON string holding the text.
OrderedJson string(const QString &text);

// Appends the JSON string of the text (quotes included) to UTF-8 output, byte for byte as
// dump() writes it: for writers that build a long document as text without the values.
void appendString(std::string &out, const QString &text);

// The member of an object, or nullptr when the value is not an object or has no such key.
const OrderedJson *member(const OrderedJson &object, const char *key);

// The text form of a value: empty for null, the string itself for a string, and the
// compact JSON text for anything else (the number 5 gives "5", true gives "true").
QString textForm(const OrderedJson &value);

// The text form of an object's member; empty when the member is missing.
QString textFormOf(const OrderedJson &object, const char *key);

// List documents: an object whose "items" member is an array, optionally after a version "v".

// The "items" array of a list document; nothing for blank text, text that is not JSON, a value
// that is not an object, or an "items" member that is not an array.
std::optional<OrderedJson> itemsOf(const QString &text);

// The text of {"v":version,"items":items}, or of {"items":items} without a version.
QString dumpItemsDocument(std::optional<int> version, OrderedJson items);

// Map documents: an object holding a version "v" and one object member (such as "tasks").

// The object member of a map document; nothing for blank text, text that is not JSON, a value
// that is not an object, or a member that is missing or not an object.
std::optional<OrderedJson> objectMemberOf(const QString &text, const char *key);

// The text of {"v":version,key:value}.
QString dumpMapDocument(int version, const char *key, OrderedJson value);

}  // namespace JsonText
