#include "pages/reports/polish/polish_exchange.h"

#include "core/network/llm_chat.h"
#include "core/reports/polish_blocks.h"

#include <QRegularExpression>

namespace {

// The two full-width spaces that open a paragraph of a report.
const QString kParagraphIndent = QStringLiteral("\u3000\u3000");

// Trimmed, leading indent pairs removed, trimmed again.
QString sentForm(const QString &text)
{
    return stripBodyIndent(text);
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

}  // namespace

const QString kPolishSingleTextPrompt = QStringLiteral(
    "你是机关公文写作助手。用户给你一段工作周报文字，请润色：保持原意与全部事实不变，不改动数字、日期、人名、单位名、事项顺序；"
    "把口语化、松散的表达改写为准确、凝练、规范的公文书面语；保持原有段落结构，不新增、不删减、不合并段落。"
    "只输出润色后的文字本身，不要任何解释、说明或前后缀。");

const QString kPolishBlockProtocolPrompt =
    kPolishSingleTextPrompt
    + QStringLiteral(
        "文本中形如「<<<BLOCK 类型>>>」的行是结构标记，必须原样保留在原位置（一个不多、一个不少、一字不改），"
        "你只润色两个标记行之间的内容。");

const QString kPolishFormatAdvice = QStringLiteral("建议改用「润色此段」逐段处理。");

QString polishKindLabel(const QString &kind)
{
    if (kind == QLatin1String("title"))
        return QStringLiteral("标题");
    if (kind == QLatin1String("dateLine"))
        return QStringLiteral("日期行");
    if (kind == QLatin1String("h1"))
        return QStringLiteral("节标题");
    if (kind == QLatin1String("body"))
        return QStringLiteral("正文");
    return QStringLiteral("段落");
}

QString polishPreviewOf(const QString &text)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    const QString flat = QString(text).replace(spaces, QStringLiteral(" ")).trimmed();
    if (flat.size() > 24)
        return QStringLiteral("「") + flat.left(24) + QStringLiteral("…」");
    return QStringLiteral("「") + flat + QStringLiteral("」");
}

int polishNonBlankCount(const QList<PolishBlockView> &blocks)
{
    int count = 0;
    for (const PolishBlockView &block : blocks)
        count += isBlank(block.text) ? 0 : 1;
    return count;
}

bool polishHasWholeText(const QList<PolishBlockView> &blocks)
{
    for (const PolishBlockView &block : blocks) {
        if ((block.kind == QLatin1String("h1") || block.kind == QLatin1String("body")) && !isBlank(block.text))
            return true;
    }
    return false;
}

bool polishSelectionUsable(const QList<PolishBlockView> &blocks, std::optional<int> focused,
                           std::optional<PolishSelection> selection)
{
    if (!focused || *focused < 0 || *focused >= blocks.size() || !selection)
        return false;
    return selection->start != selection->end && selection->start >= 0
           && selection->end <= blocks[*focused].text.size();
}

PolishRequest buildPolishRequest(const QList<PolishBlockView> &blocks, const PolishScope &scope)
{
    PolishRequest request;
    switch (scope.kind) {
    case PolishScope::Selection: {
        const QString &text = blocks.at(scope.index).text;
        const QString part = text.mid(scope.start, scope.end - scope.start);
        request.keepsIndent = scope.start == 0 && part.startsWith(kParagraphIndent);
        request.userText = sentForm(part);
        if (request.userText.isEmpty())
            throw LlmException(QStringLiteral("选中内容为空，请重新选择"));
        request.systemPrompt = kPolishSingleTextPrompt;
        break;
    }
    case PolishScope::Block:
        request.userText = sentForm(blocks.at(scope.index).text);
        request.systemPrompt = kPolishSingleTextPrompt;
        break;
    case PolishScope::Whole: {
        QList<PolishBlock> sent;
        for (int i = 0; i < blocks.size(); ++i) {
            const PolishBlockView &block = blocks[i];
            if ((block.kind != QLatin1String("h1") && block.kind != QLatin1String("body")) || isBlank(block.text))
                continue;
            request.sentIndexes.append(i);
            request.sentKinds.append(block.kind);
            sent.append({block.kind, sentForm(block.text)});
        }
        request.userText = encodeGovBlocksForPolish(sent);
        request.systemPrompt = kPolishBlockProtocolPrompt;
        break;
    }
    }
    return request;
}

PolishResult readPolishReply(const QList<PolishBlockView> &blocks, const PolishScope &scope,
                             const PolishRequest &request, const QString &reply)
{
    PolishResult result;
    result.outcome.kind = scope.kind;
    result.outcome.index = scope.index;
    result.outcome.start = scope.start;
    result.outcome.end = scope.end;
    switch (scope.kind) {
    case PolishScope::Selection: {
        const QString &kind = blocks.at(scope.index).kind;
        result.outcome.text = request.keepsIndent ? ensureBodyIndent(reply) : reply;
        result.rows.append({request.userText, reply, kind});
        break;
    }
    case PolishScope::Block: {
        const PolishBlockView &block = blocks.at(scope.index);
        result.outcome.text = block.kind == QLatin1String("body") ? ensureBodyIndent(reply) : reply;
        result.rows.append({sentForm(block.text), sentForm(reply), block.kind});
        break;
    }
    case PolishScope::Whole: {
        const QList<PolishBlock> decoded = decodePolishedGovBlocks(reply, request.sentKinds);
        for (const PolishBlockView &block : blocks)
            result.outcome.texts.append(block.text);
        for (int k = 0; k < decoded.size(); ++k) {
            const int index = request.sentIndexes[k];
            const PolishBlockView &block = blocks[index];
            QString text = decoded[k].text;
            if (block.kind == QLatin1String("body"))
                text = ensureBodyIndent(text);
            result.outcome.texts[index] = text;
            result.rows.append({sentForm(block.text), sentForm(text), block.kind});
        }
        break;
    }
    }
    return result;
}
