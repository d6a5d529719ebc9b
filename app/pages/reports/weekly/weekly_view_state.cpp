#include "pages/reports/weekly/weekly_view_state.h"

#include "core/network/llm_config_notifier.h"
#include "core/reports/docx_save.h"
#include "core/reports/weekly_doc.h"
#include "core/reports/weekly_labels.h"
#include "core/reports/weekly_material.h"
#include "core/reports/weekly_state.h"
#include "core/reports/word_export.h"
#include "core/platform/shown_error.h"
#include "core/stages/task_stages_cache.h"
#include "design_system/app_toast.h"
#include "pages/reports/polish/polish_flow_state.h"
#include "pages/reports/report_services.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString kIndent = QStringLiteral("\u3000\u3000");

QFont fontOf(const QStringList &families, int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

}  // namespace

WeeklyInputCache::WeeklyInputCache(ProviderContainer &providers) : QObject(&providers), m_providers(providers) {}

WeeklyInputCache &WeeklyInputCache::of(ProviderContainer &providers)
{
    return providers.pageStates().weeklyInput.orMake([&] { return new WeeklyInputCache(providers); });
}

const QStringList &WeeklyInputCache::options()
{
    auto &tasks = m_providers.tasks().tasksProvider();
    if (m_optionsTasks != tasks.revision()) {
        m_options = weeklyCategoryOptions(tasks.valueOrEmpty());
        m_optionsTasks = tasks.revision();
    }
    return m_options;
}

const QHash<QString, int> &WeeklyInputCache::counts(const QDateTime &start, const QDateTime &end)
{
    auto &tasks = m_providers.tasks().tasksProvider();
    auto &records = m_providers.reports().allModuleItemsProvider();
    const std::pair<quint64, quint64> inputs{tasks.revision(), records.revision()};
    if (m_countsInputs != inputs || m_countsStart != start || m_countsEnd != end) {
        m_counts = countWeeklyMaterial(tasks.valueOrEmpty(), records.valueOrEmpty(), start, end);
        m_countsInputs = inputs;
        m_countsStart = start;
        m_countsEnd = end;
    }
    return m_counts;
}

WeeklyViewState::WeeklyViewState(QObject *parent) : QObject(parent) {}

WeeklyViewState::~WeeklyViewState() = default;

void WeeklyViewState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void WeeklyViewState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    const auto update = [this] { recompute(); };
    connect(&providers.tasks().tasksProvider(), &ProviderNotifier::changed, this, update);
    connect(&providers.reports().allModuleItemsProvider(), &ProviderNotifier::changed, this, update);
    connect(providers.reports().weeklyRangeProvider(), &WeeklyRangeNotifier::rangeChanged, this, update);
    connect(providers.reports().weeklyCatFilterProvider(), &WeeklyCatFilterNotifier::chosenChanged, this, update);
    connect(providers.reports().weeklyTemplateProvider(), &WeeklyTemplateNotifier::templateChanged, this, update);
    // A new day: the default range moves first (and collects again); a range the user picked
    // is collected again at the new "now".
    connect(&providers.foundation().nowNotifier(), &ProviderNotifier::changed, this, [this] {
        if (m_providers->foundation().nowProvider() != m_collectedAt)
            recompute();
    });
    // The stage summaries of multi-stage tasks are material of the draft (not of the counts):
    // they are read from the stage cache, which is loaded here when no task detail has loaded
    // it yet.
    providers.tasks().taskStagesCacheProvider().ensureLoaded(providers.foundation().dbProvider()).onFailed(this, [] {});
    recompute();
}

void WeeklyViewState::setServices(ReportServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    emit servicesChanged();
}

void WeeklyViewState::recompute()
{
    if (!m_providers)
        return;
    auto &tasks = m_providers->tasks().tasksProvider();
    auto &records = m_providers->reports().allModuleItemsProvider();
    m_loading = tasks.isLoading() || records.isLoading();
    WeeklyInputCache &cache = WeeklyInputCache::of(*m_providers);
    m_options = cache.options();
    const auto [start, end] = m_providers->reports().weeklyRangeProvider()->range();
    m_collectedAt = m_providers->foundation().nowProvider();
    const QHash<QString, int> &counts = cache.counts(start, end);
    const QStringList chosen = m_providers->reports().weeklyCatFilterProvider()->chosen();
    m_chips.clear();
    m_preview.clear();
    m_materialCount = 0;
    for (const QString &option : m_options) {
        const int count = counts.value(option);
        const bool selected = chosen.isEmpty() || chosen.contains(option);
        m_chips.append(QVariantMap{{QStringLiteral("name"), option},
                                   {QStringLiteral("count"), count},
                                   {QStringLiteral("selected"), selected}});
        if (selected)
            m_materialCount += count;
        if (count > 0)
            m_preview.append(QVariantMap{{QStringLiteral("name"), option}, {QStringLiteral("count"), count}});
    }
    emit inputChanged();
}

QDateTime WeeklyViewState::startDate() const
{
    return m_providers ? m_providers->reports().weeklyRangeProvider()->start() : QDateTime();
}

QDateTime WeeklyViewState::endDate() const
{
    return m_providers ? m_providers->reports().weeklyRangeProvider()->end() : QDateTime();
}

QString WeeklyViewState::startLabel() const
{
    return m_providers ? weekDayLabel(startDate()) : QString();
}

QString WeeklyViewState::endLabel() const
{
    return m_providers ? weekDayLabel(endDate()) : QString();
}

QString WeeklyViewState::selectionBadge() const
{
    const QStringList chosen = m_providers ? m_providers->reports().weeklyCatFilterProvider()->chosen() : QStringList();
    return QStringLiteral("%1/%2").arg(effectiveWeeklyCats(m_options, chosen).size()).arg(m_options.size());
}

QString WeeklyViewState::materialText() const
{
    return QStringLiteral("圈内素材 %1 条").arg(m_materialCount);
}

QString WeeklyViewState::templateName() const
{
    return m_providers ? m_providers->reports().weeklyTemplateProvider()->name() : QString();
}

QString WeeklyViewState::templateCaption() const
{
    const int sections = m_providers ? m_providers->reports().weeklyTemplateProvider()->sectionCount() : 0;
    return QStringLiteral("%1 节 · JSON 可编辑").arg(sections);
}

void WeeklyViewState::resetToThisWeek()
{
    if (m_providers)
        m_providers->reports().weeklyRangeProvider()->resetToThisWeek();
}

QDateTime WeeklyViewState::now()
{
    return m_providers ? m_providers->foundation().nowProvider() : QDateTime::currentDateTime();
}

void WeeklyViewState::pickStart(const QDateTime &day)
{
    if (m_providers && day.isValid())
        m_providers->reports().weeklyRangeProvider()->set(day, endDate());
}

void WeeklyViewState::pickEnd(const QDateTime &day)
{
    if (m_providers && day.isValid())
        m_providers->reports().weeklyRangeProvider()->set(startDate(), day);
}

void WeeklyViewState::toggleCategory(const QString &category)
{
    if (!m_providers)
        return;
    WeeklyCatFilterNotifier *filter = m_providers->reports().weeklyCatFilterProvider();
    QStringList next = filter->chosen().isEmpty() ? m_options : filter->chosen();
    if (next.contains(category))
        next.removeAll(category);
    else
        next.append(category);
    filter->setAll(next);
}

void WeeklyViewState::selectAll()
{
    if (m_providers)
        m_providers->reports().weeklyCatFilterProvider()->setAll(m_options);
}

void WeeklyViewState::generate()
{
    if (!m_providers)
        return;
    const std::vector<Task> &tasks = m_providers->tasks().tasksProvider().valueOrEmpty();
    const QStringList &options = WeeklyInputCache::of(*m_providers).options();
    const QStringList effective =
        effectiveWeeklyCats(options, m_providers->reports().weeklyCatFilterProvider()->chosen());
    const auto [start, end] = m_providers->reports().weeklyRangeProvider()->range();
    const WeeklyMaterial material = collectWeeklyMaterial(
        tasks, m_providers->reports().allModuleItemsProvider().valueOrEmpty(), start, end, effective,
        m_providers->foundation().nowProvider(), m_providers->tasks().taskStagesCacheProvider().state());
    const GovDocument document = buildWeeklyDoc(material, m_providers->reports().weeklyTemplateProvider()->state());
    QList<EditableBlock> blocks;
    blocks.reserve(document.size());
    for (const GovBlock &block : document) {
        const QString text = block.kind == GovBlockKind::body ? kIndent + block.text : block.text;
        blocks.append({m_nextId++, block.kind, text, 0, 0});
    }
    installDraft(blocks);
    takeSnapshot();
    m_editing = true;
    emit stageChanged();
    noteDirty();
}

void WeeklyViewState::installDraft(const QList<EditableBlock> &blocks)
{
    m_lastFocusedId.reset();
    m_blocks.reset(blocks);
}

void WeeklyViewState::backToInput()
{
    installDraft({});
    m_snapshot.reset();
    m_editing = false;
    emit stageChanged();
    noteDirty();
}

void WeeklyViewState::addBodyBlock()
{
    if (!m_snapshot)
        return;
    m_blocks.append({m_nextId++, GovBlockKind::body, kIndent, 0, 0});
    noteDirty();
}

void WeeklyViewState::removeBlock(int row)
{
    if (m_blocks.count() <= 2 || row < 2 || row >= m_blocks.count())
        return;
    if (m_lastFocusedId == m_blocks.blocks()[row].id)
        m_lastFocusedId.reset();
    m_blocks.removeAt(row);
    noteDirty();
}

void WeeklyViewState::editBlock(int row, const QString &text)
{
    if (m_blocks.setText(row, text))
        noteDirty();
}

void WeeklyViewState::noteFocus(int row)
{
    if (row >= 0 && row < m_blocks.count())
        m_lastFocusedId = m_blocks.blocks()[row].id;
}

void WeeklyViewState::noteSelection(int row, int start, int end)
{
    m_blocks.setSelection(row, std::min(start, end), std::max(start, end));
}

bool WeeklyViewState::dirty() const
{
    if (!m_snapshot)
        return false;
    return m_blocks.texts() != *m_snapshot;
}

void WeeklyViewState::takeSnapshot()
{
    m_snapshot = m_blocks.texts();
}

void WeeklyViewState::noteDirty()
{
    const bool now = dirty();
    if (now == m_lastDirty)
        return;
    m_lastDirty = now;
    emit dirtyChanged();
}

void WeeklyViewState::exportWord()
{
    if (!m_providers || m_blocks.count() == 0)
        return;
    if (!m_services) {
        emit toast(QStringLiteral("导出失败：") + QStringLiteral("无法打开保存对话框"), kToastErrorIcon);
        return;
    }
    const QList<EditableBlock> &blocks = m_blocks.blocks();
    QString title = blocks[0].text.trimmed();
    if (title.isEmpty())
        title = QStringLiteral("工作梳理汇总");
    const QString subtitle = blocks.size() >= 2 ? blocks[1].text.trimmed() : QString();
    GovDocument document;
    for (const EditableBlock &block : blocks)
        document.append({block.kind, block.text});
    const QByteArray bytes = buildWeeklyDocxBytes(document, title, subtitle);
    const auto [start, end] = m_providers->reports().weeklyRangeProvider()->range();
    saveDocxBytes(m_services->saveDialog(), bytes, weeklyDocxFileName(start, end))
        .then(this,
              [this](const std::optional<QString> &path) {
                  if (!path) {
                      emit toast(QStringLiteral("已取消导出"), kToastSuccessIcon);
                      return;
                  }
                  if (m_snapshot)
                      takeSnapshot();
                  noteDirty();
                  emit toast(QStringLiteral("已导出：") + *path, kToastSuccessIcon);
              })
        .onFailed(this,
                  [this](const ShownError &error) {
                      emit toast(QStringLiteral("导出失败：") + error.message(), kToastErrorIcon);
                  })
        .onFailed(this, [this](const std::exception &error) {
            emit toast(QStringLiteral("导出失败：") + QString::fromUtf8(error.what()), kToastErrorIcon);
        });
}

QList<PolishBlockView> WeeklyViewState::polishViews() const
{
    QList<PolishBlockView> views;
    for (const EditableBlock &block : m_blocks.blocks())
        views.append({nameOf(block.kind), block.text});
    return views;
}

std::optional<int> WeeklyViewState::focusedRow() const
{
    return m_lastFocusedId ? m_blocks.rowOf(*m_lastFocusedId) : std::nullopt;
}

void WeeklyViewState::openPolish(PolishFlowState *flow)
{
    if (!flow || !m_providers || m_blocks.count() == 0)
        return;
    PolishFlowState::Input input;
    input.blocks = polishViews();
    input.focused = focusedRow();
    if (input.focused) {
        const EditableBlock &block = m_blocks.blocks()[*input.focused];
        input.selection = PolishSelection{block.selectionStart, block.selectionEnd};
    }
    input.config = m_providers->chatCompletion().llmConfigProvider()->state();
    input.chat = m_providers->chatCompletion().llmChatProvider();
    QList<int> ids;
    for (const EditableBlock &block : m_blocks.blocks())
        ids.append(block.id);
    QPointer<WeeklyViewState> self(this);
    input.apply = [self, ids](const PolishOutcome &outcome) {
        if (self)
            self->applyOutcome(outcome, ids);
    };
    flow->start(std::move(input));
}

void WeeklyViewState::applyOutcome(const PolishOutcome &outcome, const QList<int> &blockIds)
{
    const auto rowAt = [&](int index) -> std::optional<int> {
        if (index < 0 || index >= blockIds.size())
            return std::nullopt;
        return m_blocks.rowOf(blockIds[index]);
    };
    switch (outcome.kind) {
    case PolishScope::Whole:
        for (int i = 0; i < outcome.texts.size(); ++i) {
            if (const std::optional<int> row = rowAt(i)) {
                m_blocks.setText(*row, outcome.texts[i]);
                m_blocks.setSelection(*row, 0, 0);
            }
        }
        break;
    case PolishScope::Block:
        if (const std::optional<int> row = rowAt(outcome.index)) {
            m_blocks.setText(*row, outcome.text);
            m_blocks.setSelection(*row, 0, 0);
        }
        break;
    case PolishScope::Selection:
        if (const std::optional<int> row = rowAt(outcome.index)) {
            QString text = m_blocks.blocks()[*row].text;
            const int length = int(text.size());
            const int start = std::clamp(outcome.start, 0, length);
            const int end = std::clamp(outcome.end, start, length);
            text.replace(start, end - start, outcome.text);
            m_blocks.setText(*row, text);
            const int caret = start + int(outcome.text.size());
            m_blocks.setSelection(*row, caret, caret);
        }
        break;
    }
    noteDirty();
}

QFont WeeklyViewState::blockFont(const QString &kind) const
{
    static const QStringList fangSong{QStringLiteral("FangSong"),        QStringLiteral("STFangsong"),
                                      QStringLiteral("FangSong_GB2312"), QStringLiteral("仿宋"),
                                      QStringLiteral("仿宋_GB2312"),     QStringLiteral("Noto Serif CJK SC"),
                                      QStringLiteral("Noto Sans CJK SC")};
    static const QStringList hei{QStringLiteral("SimHei"), QStringLiteral("Heiti SC"), QStringLiteral("黑体"),
                                 QStringLiteral("Noto Sans CJK SC")};
    if (kind == QLatin1String("title"))
        return fontOf(fangSong, 22, QFont::ExtraBold);
    if (kind == QLatin1String("h1"))
        return fontOf(hei, 16, QFont::Bold);
    return fontOf(fangSong, 16, QFont::Normal);
}

qreal WeeklyViewState::blockLineHeight(const QString &kind) const
{
    return kind == QLatin1String("title") ? 1.5 : 1.75;
}

void WeeklyViewState::applyLineHeight(QQuickTextDocument *document, const QString &kind) const
{
    QTextDocument *text = document ? document->textDocument() : nullptr;
    if (!text)
        return;
    const qreal percent = blockLineHeight(kind) * 100;
    // Only when a paragraph lacks it, which is after the text was set (the history is empty
    // then): the format change itself stays out of the editor's undo history.
    bool missing = false;
    for (QTextBlock block = text->begin(); block.isValid() && !missing; block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        missing = format.lineHeightType() != QTextBlockFormat::ProportionalHeight || format.lineHeight() != percent;
    }
    if (!missing)
        return;
    const bool undo = text->isUndoRedoEnabled();
    text->setUndoRedoEnabled(false);
    QTextCursor cursor(text);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(percent, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
    text->setUndoRedoEnabled(undo);
}
