#include "pages/reports/polish/polish_flow_state.h"

#include "core/reports/polish_blocks.h"

#include <QPointer>

void PolishFlowState::start(Input input)
{
    m_input = std::move(input);
    m_result.reset();
    m_error.clear();
    ++m_generation;
    if (!m_input.config.isReady()) {
        m_stage = Stage::Guide;
    } else {
        buildTiles();
        m_stage = Stage::Scope;
    }
    emit changed();
}

void PolishFlowState::buildTiles()
{
    const QList<PolishBlockView> &blocks = m_input.blocks;
    m_tiles.clear();
    if (polishSelectionUsable(blocks, m_input.focused, m_input.selection)) {
        const int index = *m_input.focused;
        const QString selected =
            blocks[index].text.mid(m_input.selection->start, m_input.selection->end - m_input.selection->start);
        m_tiles.append(QVariantMap{{QStringLiteral("key"), QStringLiteral("polish-scope-selection")},
                                   {QStringLiteral("kind"), QStringLiteral("selection")},
                                   {QStringLiteral("index"), index},
                                   {QStringLiteral("title"), QStringLiteral("润色选中片段")},
                                   {QStringLiteral("subtitle"), polishPreviewOf(selected)},
                                   {QStringLiteral("icon"), QStringLiteral("content_cut")},
                                   {QStringLiteral("enabled"), true}});
    }
    // Off while no heading or paragraph has text: such a request could never be answered.
    m_tiles.append(QVariantMap{
        {QStringLiteral("key"), QStringLiteral("polish-scope-whole")},
        {QStringLiteral("kind"), QStringLiteral("whole")},
        {QStringLiteral("index"), -1},
        {QStringLiteral("title"), QStringLiteral("整篇润色")},
        {QStringLiteral("subtitle"), QStringLiteral("全部 %1 段一起送模型，逐段对照").arg(polishNonBlankCount(blocks))},
        {QStringLiteral("icon"), QStringLiteral("auto_awesome")},
        {QStringLiteral("enabled"), polishHasWholeText(blocks)}});
    for (int i = 0; i < blocks.size(); ++i) {
        if (blocks[i].text.trimmed().isEmpty())
            continue;
        m_tiles.append(
            QVariantMap{{QStringLiteral("key"), QStringLiteral("polish-scope-block-%1").arg(i)},
                        {QStringLiteral("kind"), QStringLiteral("block")},
                        {QStringLiteral("index"), i},
                        {QStringLiteral("title"), QStringLiteral("润色此段 · ") + polishKindLabel(blocks[i].kind)},
                        {QStringLiteral("subtitle"), polishPreviewOf(blocks[i].text)},
                        {QStringLiteral("icon"), QStringLiteral("short_text")},
                        {QStringLiteral("enabled"), true}});
    }
}

QString PolishFlowState::title() const
{
    switch (m_scope.kind) {
    case PolishScope::Selection:
        return QStringLiteral("选中片段 · 前后对照");
    case PolishScope::Block:
        return QStringLiteral("润色此段 · 前后对照");
    case PolishScope::Whole:
        break;
    }
    return QStringLiteral("整篇润色 · 前后对照");
}

QVariantList PolishFlowState::compareRows() const
{
    QVariantList rows;
    if (!m_result)
        return rows;
    for (const PolishCompareRow &row : m_result->rows) {
        rows.append(QVariantMap{{QStringLiteral("before"), row.before},
                                {QStringLiteral("after"), row.after},
                                {QStringLiteral("kind"), row.kind},
                                {QStringLiteral("kindLabel"), polishKindLabel(row.kind)}});
    }
    return rows;
}

void PolishFlowState::chooseTile(int tile)
{
    if (m_stage != Stage::Scope || tile < 0 || tile >= m_tiles.size())
        return;
    const QVariantMap chosen = m_tiles[tile].toMap();
    if (!chosen.value(QStringLiteral("enabled")).toBool())
        return;
    const QString kind = chosen.value(QStringLiteral("kind")).toString();
    m_scope = {};
    if (kind == QLatin1String("selection")) {
        m_scope = {PolishScope::Selection, *m_input.focused, m_input.selection->start, m_input.selection->end};
    } else if (kind == QLatin1String("block")) {
        m_scope.kind = PolishScope::Block;
        m_scope.index = chosen.value(QStringLiteral("index")).toInt();
    }
    m_stage = Stage::Sheet;
    run();
}

void PolishFlowState::run()
{
    if (m_stage != Stage::Sheet)
        return;
    const quint64 generation = ++m_generation;
    m_phase = Phase::Loading;
    m_error.clear();
    m_result.reset();
    emit changed();

    PolishRequest request;
    try {
        request = buildPolishRequest(m_input.blocks, m_scope);
    } catch (const LlmException &error) {
        fail(error.message());
        return;
    }
    if (!m_input.chat) {
        fail(QString());
        return;
    }
    QPointer<PolishFlowState> self(this);
    const auto stillWanted = [self, generation] { return self && self->m_generation == generation; };
    m_input.chat(m_input.config, request.systemPrompt, request.userText)
        .then(this,
              [this, request, stillWanted](const QString &reply) {
                  if (!stillWanted())
                      return;
                  try {
                      m_result = readPolishReply(m_input.blocks, m_scope, request, reply);
                  } catch (const PolishFormatError &error) {
                      fail(error.message() + QLatin1Char('\n') + kPolishFormatAdvice);
                      return;
                  }
                  m_phase = Phase::Compare;
                  emit changed();
              })
        .onFailed(this,
                  [this, stillWanted](const LlmException &error) {
                      if (stillWanted())
                          fail(error.message());
                  })
        .onFailed(this, [this, stillWanted] {
            // Any other failure still ends the run: the sheet says "润色失败" and can retry.
            if (stillWanted())
                fail(QString());
        });
}

void PolishFlowState::fail(const QString &message)
{
    m_phase = Phase::Error;
    m_error = message;
    m_result.reset();
    emit changed();
}

void PolishFlowState::adopt()
{
    if (m_stage != Stage::Sheet || m_phase != Phase::Compare || !m_result)
        return;
    const PolishOutcome outcome = m_result->outcome;
    close();
    if (m_input.apply)
        m_input.apply(outcome);
    emit toast(QStringLiteral("润色稿已落稿"), QStringLiteral("check_circle_outline"));
}

void PolishFlowState::close()
{
    ++m_generation;
    if (m_stage == Stage::Closed)
        return;
    m_stage = Stage::Closed;
    emit changed();
}
