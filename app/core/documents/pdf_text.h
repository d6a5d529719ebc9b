#pragma once

#include "core/documents/doc_text_extract.h"

#include <QByteArray>
#include <QString>

// Text of a PDF without interpreting its objects, fonts or cross-references: the file is
// scanned for streams ("stream" … "endstream"), each is inflated when it is a zlib stream (up to
// DocTextLimits::maxInflated bytes; otherwise its raw bytes are scanned), and the strings that
// its text operators show are collected. Fails, with the sentence to show, for a file that is
// not a PDF, one without a text layer, or one whose fonts map text to unreadable codes.
DocTextResult extractPdfText(const QByteArray &bytes);

// The text that one content stream shows: strings of Tj, TJ, ' and " in order, with a line
// break for the line operators (Td, TD, T*, ', ") and for ET. The content is read as
// Latin-1, one character per byte.
QString collectPdfText(const QByteArray &content);
