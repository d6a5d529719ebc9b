#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <chrono>
#include <functional>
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
// The largest file that is read at all.
inline constexpr qsizetype maxFileBytes = 64 * 1024 * 1024;
}  // namespace DocTextLimits

// What reading one document may cost at most: its size, the bytes that all its compressed
// parts inflate to together, and the time from start to end. A PDF that runs out of budget
// after some of its text was found gives that text (as when the collected text reaches its
// cap); any other document that runs out is refused with kDocTextOverBudget.
struct DocTextBudget
{
    qsizetype maxFileBytes = DocTextLimits::maxFileBytes;
    qsizetype maxInflatedTotal = 96 * 1024 * 1024;
    std::chrono::milliseconds maxTime{15'000};
};

// The sentence of a document that needs more than its budget.
inline const QString kDocTextOverBudget =
    QStringLiteral("文档过大或结构过于复杂，已停止读取：请拆分文档或转换为 txt 后再试");

// Turns a picked file (its name and all its bytes) into plain text by the name's extension,
// case ignored: ".docx" reads the Word document's main part, ".pdf" scans the PDF's content
// streams, ".md" and ".markdown" are plain text of format "md", anything else plain text of
// format "txt". Never throws: every failure is a ready-to-show sentence in `error`. Stops
// within the budget, and soon after `cancelled` starts to answer true.
DocTextResult extractDocText(const QString &fileName, const QByteArray &bytes, const DocTextBudget &budget = {},
                             const std::function<bool()> &cancelled = {});

// extractDocText on the application's pool, its result handed back to the UI thread (see
// runOnWorker; called there). Cancelling the future stops the reader at its next checkpoint;
// a cancelled future carries no result.
QFuture<DocTextResult> extractDocTextInBackground(const QString &fileName, const QByteArray &bytes,
                                                  const DocTextBudget &budget = {});
