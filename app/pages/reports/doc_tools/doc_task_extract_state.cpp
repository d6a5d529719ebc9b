#include "pages/reports/doc_tools/doc_task_extract_state.h"

#include "core/db/app_database.h"
#include "core/documents/doc_text_extract.h"
#include "core/network/llm_config_notifier.h"
#include "design_system/app_toast.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"

#include <algorithm>

namespace {

QString deadlineLabel(const std::optional<QDateTime> &deadline)
{
    return deadline ? deadline->date().toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("不限时");
}

}  // namespace

QVariant DocSuggestionRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows[index.row()];
    switch (role) {
    case TitleRole:
        return row.title;
    case DetailRole:
        return row.suggestion.detail;
    case ShowDetailRole:
        return !row.suggestion.detail.isEmpty() && row.suggestion.detail.trimmed() != row.title.trimmed();
    case CategoryRole:
        return QStringLiteral("类目 ") + row.suggestion.category;
    case CheckedRole:
        return row.checked;
    case HasDeadlineRole:
        return row.deadline.has_value();
    case DeadlineLabelRole:
        return deadlineLabel(row.deadline);
    default:
        return {};
    }
}

QHash<int, QByteArray> DocSuggestionRowsModel::roleNames() const
{
    return {{TitleRole, "title"},
            {DetailRole, "detail"},
            {ShowDetailRole, "showDetail"},
            {CategoryRole, "category"},
            {CheckedRole, "checked"},
            {HasDeadlineRole, "hasDeadline"},
            {DeadlineLabelRole, "deadlineLabel"}};
}

void DocSuggestionRowsModel::setRows(const QList<Row> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void DocSuggestionRowsModel::update(int row, const Row &value)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = value;
    emit dataChanged(index(row), index(row));
}

DocTaskExtractState::DocTaskExtractState(QObject *parent) : QObject(parent) {}

DocTaskExtractState::~DocTaskExtractState()
{
    m_reading.cancel();
}

void DocTaskExtractState::close()
{
    m_open = false;
    m_reading.cancel();
}

void DocTaskExtractState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        start(*providers);
}

void DocTaskExtractState::setFileName(const QString &name)
{
    if (m_fileName == name)
        return;
    m_fileName = name;
    emit stateChanged();
}

void DocTaskExtractState::setFileBytes(const QByteArray &bytes)
{
    m_bytes = bytes;
    emit stateChanged();
}

void DocTaskExtractState::start(ProviderContainer &providers)
{
    if (m_started)
        return;
    m_started = true;
    m_providers = &providers;
    run();
}

void DocTaskExtractState::run()
{
    m_reading = extractDocTextInBackground(m_fileName, m_bytes, m_textBudget);
    whenSettled(m_reading, this, [this] {
        if (!m_open || m_reading.isCanceled())
            return;
        extract(m_reading.resultCount() > 0 ? m_reading.result() : DocTextResult{});
    });
}

void DocTaskExtractState::extract(const DocTextResult &text)
{
    if (!text.ok()) {
        m_loading = false;
        m_error = text.error.value_or(QStringLiteral("文档读取失败"));
        if (m_error->isEmpty())
            m_error = QStringLiteral("文档读取失败");
        emit stateChanged();
        return;
    }
    const std::optional<LlmConfig> config = m_providers->chatCompletion().llmConfigProvider()->state();
    settleFuture(
        extractTasksWithLlm(text.text, m_chat ? m_chat : m_providers->chatCompletion().llmChatProvider(), config,
                            m_providers->foundation().clock().now()),
        this, [this](const DocExtractOutcome &outcome) { finish(outcome); },
        [this](const QString &error) {
            // The service never fails; should it, the sheet says so rather than spin.
            if (!m_open)
                return;
            m_loading = false;
            m_error = error;
            emit stateChanged();
        });
}

void DocTaskExtractState::finish(const DocExtractOutcome &outcome)
{
    if (!m_open)
        return;
    m_loading = false;
    m_outcome = outcome;
    QList<DocSuggestionRowsModel::Row> rows;
    for (const TaskSuggestion &suggestion : outcome.suggestions)
        rows.append({suggestion, suggestion.title, suggestion.deadline, true});
    m_rows.setRows(rows);
    emit stateChanged();
    emit selectionChanged();
}

QString DocTaskExtractState::loadingText() const
{
    return QStringLiteral("正在解析《") + m_fileName + QStringLiteral("》…");
}

int DocTaskExtractState::selectedCount() const
{
    return int(std::count_if(m_rows.rows().cbegin(), m_rows.rows().cend(),
                             [](const DocSuggestionRowsModel::Row &row) { return row.checked; }));
}

QString DocTaskExtractState::headerText() const
{
    return QStringLiteral("推荐任务（%1 条）").arg(count());
}

QString DocTaskExtractState::selectedText() const
{
    return QStringLiteral("已选 %1").arg(selectedCount());
}

QString DocTaskExtractState::toggleText() const
{
    return selectedCount() < count() ? QStringLiteral("全选") : QStringLiteral("全不选");
}

QString DocTaskExtractState::generateText() const
{
    return m_generating ? QStringLiteral("生成中…") : QStringLiteral("生成 %1 个任务").arg(selectedCount());
}

void DocTaskExtractState::setTitle(int row, const QString &title)
{
    if (row < 0 || row >= count() || m_rows.rows()[row].title == title)
        return;
    DocSuggestionRowsModel::Row value = m_rows.rows()[row];
    value.title = title;
    m_rows.update(row, value);
}

void DocTaskExtractState::setChecked(int row, bool checked)
{
    if (row < 0 || row >= count() || m_rows.rows()[row].checked == checked)
        return;
    DocSuggestionRowsModel::Row value = m_rows.rows()[row];
    value.checked = checked;
    m_rows.update(row, value);
    emit selectionChanged();
}

void DocTaskExtractState::toggleAll()
{
    const bool tickAll = selectedCount() < count();
    for (int row = 0; row < count(); ++row) {
        if (m_rows.rows()[row].checked == tickAll)
            continue;
        DocSuggestionRowsModel::Row value = m_rows.rows()[row];
        value.checked = tickAll;
        m_rows.update(row, value);
    }
    emit selectionChanged();
}

QDateTime DocTaskExtractState::deadlineStart(int row) const
{
    if (row >= 0 && row < count() && m_rows.rows()[row].deadline)
        return *m_rows.rows()[row].deadline;
    return now();
}

QDateTime DocTaskExtractState::now() const
{
    return m_providers ? m_providers->foundation().clock().now() : QDateTime::currentDateTime();
}

void DocTaskExtractState::pickDeadline(int row, const QDateTime &picked)
{
    if (!m_open || row < 0 || row >= count() || !picked.isValid())
        return;
    DocSuggestionRowsModel::Row value = m_rows.rows()[row];
    value.deadline = QDateTime(picked.toLocalTime().date(), QTime(23, 59, 59));
    m_rows.update(row, value);
}

void DocTaskExtractState::clearDeadline(int row)
{
    if (row < 0 || row >= count())
        return;
    DocSuggestionRowsModel::Row value = m_rows.rows()[row];
    value.deadline.reset();
    m_rows.update(row, value);
}

void DocTaskExtractState::generate()
{
    if (!m_outcome || m_generating || !m_providers)
        return;
    QList<TaskSuggestion> chosen;
    for (const DocSuggestionRowsModel::Row &row : m_rows.rows()) {
        if (row.checked)
            chosen.append({row.title.trimmed(), row.deadline, row.suggestion.detail, row.suggestion.category});
    }
    if (chosen.isEmpty())
        return;
    m_generating = true;
    emit selectionChanged();
    settleFuture(
        insertSuggestionsAsTasks(m_providers->foundation().dbProvider().taskDao(), chosen,
                                 m_providers->foundation().clock().now()),
        this,
        [this](const QList<qint64> &ids) {
            if (!m_open)
                return;
            m_generating = false;
            emit selectionChanged();
            emit generated(int(ids.size()));
        },
        [this](const QString &error) {
            if (!m_open)
                return;
            m_generating = false;
            emit selectionChanged();
            emit toast(QStringLiteral("生成失败：") + error, kToastErrorIcon);
        });
}
