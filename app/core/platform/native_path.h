#pragma once

#include <QByteArray>
#include <QString>

class QUrl;

// Paths as the system holds them: bytes, most often UTF-8, yet a name copied from an old
// archive or another machine may hold bytes that are not (the Latin-1 "caf\xe9.txt", a name in
// GBK). Qt reads such a byte as U+FFFD and the name then leads nowhere. A native path keeps
// them: each byte that is not part of valid UTF-8 becomes one unpaired low surrogate
// (U+DC80..U+DCFF for the bytes 0x80..0xFF), which no decoded name holds, so that the text
// turns back into the very same bytes. Such a text is for opening the file and for carrying it
// within the program; it is shown only through readableName(), and travels between processes
// only as its bytes.
namespace NativePath {

// The text of the system's bytes, without loss.
QString fromBytes(const QByteArray &bytes);
// The system's bytes of a text made by fromBytes (or of any plain text, as UTF-8).
QByteArray toBytes(const QString &path);
// Whether the text holds bytes that are not UTF-8.
bool hasRawBytes(const QString &path);

// The path of a local "file:" address, its percent-encoded bytes kept as they are (QUrl gives
// U+FFFD for those that are not UTF-8); empty for an address that is no local file.
QString fromLocalUrl(const QUrl &url);

// A name (or any text) as it can be shown: unchanged when it holds no raw bytes; else read as
// GB18030 when all of it reads so (a Chinese name from Windows), and otherwise with each raw
// byte read as Latin-1 ("caf\xe9.txt" reads "café.txt").
QString readableName(const QString &name);

}  // namespace NativePath
