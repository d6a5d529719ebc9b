#pragma once

#include "app_export.h"
#include "core/documents/doc_task_extract.h"
#include "core/documents/doc_text_extract.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ProviderContainer;

// The rows of the extraction sheet: one per suggestion, with the user's title, deadline and
// tick. At most kMaxTaskSuggestions rows.
class LEDRA_APP_EXPORT DocSuggestionRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        TitleRole = Qt::UserRole + 1,
        DetailRole,
        ShowDetailRole,
        CategoryRole,
        CheckedRole,
        HasDeadlineRole,
        DeadlineLabelRole
    };

    struct Row
    {
        TaskSuggestion suggestion;
        QString title;
        std::optional<QDateTime> deadline;
        bool checked = true;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Row> &rows() const { return m_rows; }
    void setRows(const QList<Row> &rows);
    // Changes one row and reports the roles that follow from it.
    void update(int row, const Row &value);

private:
    QList<Row> m_rows;
};

// The document task extraction sheet: reads the picked file's text on a worker thread when it
// is made, asks the rules (and the chat-completion service when one is set up) for tasks, lets
// the user edit, tick and date them, and writes the ticked ones as tasks. close() (and the
// state's end) cancels a reading still under way; results that arrive after close() are
// dropped.
class LEDRA_APP_EXPORT DocTaskExtractState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString fileName READ fileName WRITE setFileName NOTIFY stateChanged)
    Q_PROPERTY(QByteArray fileBytes READ fileBytes WRITE setFileBytes NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY stateChanged)
    Q_PROPERTY(bool usedLlm READ usedLlm NOTIFY stateChanged)
    Q_PROPERTY(QString note READ note NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(QString headerText READ headerText NOTIFY stateChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)
    Q_PROPERTY(QString toggleText READ toggleText NOTIFY selectionChanged)
    Q_PROPERTY(QString generateText READ generateText NOTIFY selectionChanged)
    Q_PROPERTY(bool canGenerate READ canGenerate NOTIFY selectionChanged)
    Q_PROPERTY(bool generating READ generating NOTIFY selectionChanged)
    Q_PROPERTY(DocSuggestionRowsModel *rows READ rows CONSTANT)

public:
    explicit DocTaskExtractState(QObject *parent = nullptr);
    ~DocTaskExtractState() override;

    // Made in QML, the state attaches itself to the engine's container when complete and
    // starts at once; tests call start() with a container.
    void start(ProviderContainer &providers);
    // Replaces the container's chat function (tests: an answer held back).
    void useChat(LlmChat chat) { m_chat = std::move(chat); }
    // Replaces what reading the document may cost (tests: a small budget).
    void useTextBudget(const DocTextBudget &budget) { m_textBudget = budget; }

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name);
    QByteArray fileBytes() const { return m_bytes; }
    void setFileBytes(const QByteArray &bytes);
    bool loading() const { return m_loading; }
    QString errorText() const { return m_error.value_or(QString()); }
    bool hasError() const { return m_error.has_value(); }
    QString loadingText() const;
    bool usedLlm() const { return m_outcome && m_outcome->usedLlm; }
    QString note() const { return m_outcome ? m_outcome->note : QString(); }
    int count() const { return m_rows.rowCount(); }
    int selectedCount() const;
    QString headerText() const;
    QString selectedText() const;
    QString toggleText() const;
    QString generateText() const;
    bool canGenerate() const { return !m_generating && selectedCount() > 0; }
    bool generating() const { return m_generating; }
    DocSuggestionRowsModel *rows() { return &m_rows; }

    Q_INVOKABLE void setTitle(int row, const QString &title);
    Q_INVOKABLE void setChecked(int row, bool checked);
    // All ticked when any row is not, else none.
    Q_INVOKABLE void toggleAll();
    // Where the date picker starts for the row: its deadline, or now.
    Q_INVOKABLE QDateTime deadlineStart(int row) const;
    // The clock's now (today in the date picker).
    Q_INVOKABLE QDateTime now() const;
    // The picked day at 23:59:59, whatever time came with it.
    Q_INVOKABLE void pickDeadline(int row, const QDateTime &picked);
    Q_INVOKABLE void clearDeadline(int row);
    // Writes the ticked rows as tasks; generated(count) when written.
    Q_INVOKABLE void generate();
    // The sheet is gone: the reading stops and later results are dropped.
    Q_INVOKABLE void close();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void stateChanged();
    void selectionChanged();
    // The tasks were written; count is the number really inserted.
    void generated(int count);
    void toast(const QString &message, const QString &icon);

private:
    void run();
    void extract(const DocTextResult &text);
    void finish(const DocExtractOutcome &outcome);

    QPointer<ProviderContainer> m_providers;
    LlmChat m_chat;
    QString m_fileName;
    QByteArray m_bytes;
    DocTextBudget m_textBudget;
    QFuture<DocTextResult> m_reading;
    bool m_open = true;
    bool m_started = false;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<DocExtractOutcome> m_outcome;
    DocSuggestionRowsModel m_rows;
    bool m_generating = false;
};
