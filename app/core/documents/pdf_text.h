#pragma once

#include "core/documents/doc_text_extract.h"

class DocTextMeter;

#include <QByteArray>
#include <QString>

// Text of a PDF without interpreting its objects, fonts or cross-references: the file is
// scanned for streams ("stream" … "endstream"), each is inflated when it is a zlib stream (up to
// DocTextLimits::maxInflated bytes; otherwise its raw bytes are scanned), and the strings that
// its text operators show are collected. Fails, with the sentence to show, for a file that is
// not a PDF, one without a text layer, or one whose fonts map text to unreadable codes. The
// meter is asked between streams and while a stream is read; when it runs out after some text
// was found, the scan ends there and keeps that text (throws DocTextStopped otherwise).
DocTextResult extractPdfText(const QByteArray &bytes, DocTextMeter &meter);

// The text that one content stream shows: strings of Tj, TJ, ' and " in order, with a line
// break for the line operators (Td, TD, T*, ', ") and for ET. The content is read as
// Latin-1, one character per byte. A meter, when given, is asked every so often.
QString collectPdfText(const QByteArray &content, const DocTextMeter *meter = nullptr);
