/*
 * Writes report blocks as one marked text and splits a reply back into blocks, refusing a reply
 * whose structure differs. The decoder first collects blocks line by line, then checks their
 * number, then their kinds in order. The indent helpers are independent of that exchange and hold
 * no state.
 */
#include "core/reports/polish_blocks.h"

#include <QRegularExpression>

namespace {

const QString kIndent = QStringLiteral("\u3000\u3000");

}  // namespace

QString encodeGovBlocksForPolish(const QList<PolishBlock> &blocks)
{
    QStringList pieces;
    for (const PolishBlock &block : blocks)
        pieces << QStringLiteral("<<<BLOCK ") + block.kind + QStringLiteral(">>>\n") + block.text.trimmed();
    return pieces.join(QLatin1Char('\n'));
}

QList<PolishBlock> decodePolishedGovBlocks(const QString &reply, const QStringList &expectedKinds)
{
    // \s is any Unicode white space (a model may indent with ideographic spaces); the kind
    // stays ASCII letters, digits and underscores.
    static const QRegularExpression marker(QStringLiteral("^\\s*<<<BLOCK\\s+([A-Za-z0-9_]+)\\s*>>>\\s*$"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QList<PolishBlock> blocks;
    for (const QString &line : reply.split(QLatin1Char('\n'))) {
        // The pattern covers the whole line, so a marker with other text beside it is read as
        // text. A carriage return before the line feed still matches as white space.
        if (const QRegularExpressionMatch match = marker.match(line); match.hasMatch())
            blocks.append({match.captured(1), QString()});
        else if (!blocks.isEmpty())
            blocks.last().text += line + QLatin1Char('\n');
    }
    if (blocks.isEmpty())
        throw PolishFormatError(QStringLiteral("模型未按结构返回（缺少块标记）"));
    // Equal sizes are established here so that the loop below can index expectedKinds with the
    // same position.
    if (blocks.size() != expectedKinds.size()) {
        throw PolishFormatError(
            QStringLiteral("模型改变了段落结构（%1 段 \u2260 原 %2 段）").arg(blocks.size()).arg(expectedKinds.size()));
    }
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (blocks[i].kind != expectedKinds[i])
            throw PolishFormatError(QStringLiteral("模型改变了段落结构（块顺序错乱）"));
        blocks[i].text = blocks[i].text.trimmed();
    }
    return blocks;
}

QString stripBodyIndent(const QString &text)
{
    return text.trimmed();
}

QString ensureBodyIndent(const QString &text)
{
    // Stripping first keeps a repeated call from adding a second indent.
    const QString stripped = stripBodyIndent(text);
    return stripped.isEmpty() ? stripped : kIndent + stripped;
}
