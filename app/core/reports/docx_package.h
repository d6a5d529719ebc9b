#pragma once

#include <QByteArray>
#include <QString>

// A minimal Word package: a ZIP of exactly three parts, in this order: [Content_Types].xml,
// _rels/.rels and word/document.xml (Deflate, mode 0644). No styles, fonts or settings parts.

// The package around the text of word/document.xml. Entries carry a fixed time stamp, so the
// same document always gives the same bytes.
QByteArray packDocx(const QString &documentXml);
