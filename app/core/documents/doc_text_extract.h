#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The plain text of a picked document, or the sentence that says why there is none.
struct DocTextResult
{
    // Empty when extraction failed.
    QString text;
    // "txt", "md", "docx" or "pdf": the reader that produced the result.
    QString format;
    // The failure sentence to show; nothing on success.
    std::optional<QString> error;

    // Extraction succeeded and found something.
    bool ok() const { return !error && !text.trimmed().isEmpty(); }
    bool operator==(const DocTextResult &) const = default;
};

namespace DocTextLimits {
// Every reader's text is cut to this many UTF-16 code units.
inline constexpr qsizetype maxText = 120'000;
// The PDF stream scan stops once the collected text passes this many code units.
inline constexpr qsizetype maxPdfCollected = 240'000;
// Inflated bytes kept of one PDF stream, and read of a Word document's main part.
inline constexpr qsizetype maxInflated = 16 * 1024 * 1024;
}  // namespace DocTextLimits

// Turns a picked file (its name and all its bytes) into plain text by the name's extension,
// case ignored: ".docx" reads the Word document's main part, ".pdf" scans the PDF's content
// streams, ".md" and ".markdown" are plain text of format "md", anything else plain text of
// format "txt". Never throws: every failure is a ready-to-show sentence in `error`.
DocTextResult extractDocText(const QString &fileName, const QByteArray &bytes);
