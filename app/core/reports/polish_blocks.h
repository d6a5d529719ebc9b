#pragma once

#include "core/platform/shown_error.h"

#include <QList>
#include <QString>
#include <QStringList>

// The text exchange that lets a chat-completion model polish many report blocks in one
// request and maps its answer back onto exactly the same blocks. Each block is sent as a
// marker line "<<<BLOCK kind>>>" followed by its text; the answer must keep every marker in
// place, which decodePolishedGovBlocks checks rather than trusts.

// One block of the exchange: the value name of its GovBlockKind ("h1", "body") and its text.
struct PolishBlock
{
    QString kind;
    QString text;

    bool operator==(const PolishBlock &) const = default;
};

// An answer whose blocks do not match what was sent; no block may then be changed.
class PolishFormatError : public ShownError
{
public:
    using ShownError::ShownError;
    void raise() const override { throw *this; }
    PolishFormatError *clone() const override { return new PolishFormatError(*this); }
};

// Each block as its marker line, a line feed and its trimmed text; blocks joined by one line
// feed, none after the last.
QString encodeGovBlocksForPolish(const QList<PolishBlock> &blocks);

// The blocks of the model's answer, each text trimmed. Lines before the first marker are
// dropped. Throws PolishFormatError when there is no marker, when the number of blocks differs
// from the kinds sent, or when a block's kind differs from the one sent at its place.
QList<PolishBlock> decodePolishedGovBlocks(const QString &reply, const QStringList &expectedKinds);

// The text trimmed at both ends, ideographic spaces included, so a body's indentation goes.
QString stripBodyIndent(const QString &text);
// stripBodyIndent, then two ideographic spaces in front unless nothing is left.
QString ensureBodyIndent(const QString &text);
