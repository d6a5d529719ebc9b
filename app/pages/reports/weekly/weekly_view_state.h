#pragma once

#include "app_export.h"
#include "pages/reports/polish/polish_exchange.h"
#include "pages/reports/weekly/weekly_blocks_model.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

class PolishFlowState;
class ProviderContainer;
class ReportServices;

// What the weekly input stage shows of the container's tasks and records, kept beside the
// container for as long as it lives, so that opening the weekly view reads it instead of
// passing over every task: the category options are derived again only after the tasks
// changed, the counts only after the tasks, the records or the days changed. Both are
// derived on the first read after such a change.
class LEDRA_APP_EXPORT WeeklyInputCache : public QObject
{
    Q_OBJECT

public:
    // The container's cache, made on first use.
    static WeeklyInputCache &of(ProviderContainer &providers);

    // weeklyCategoryOptions() of the tasks.
    const QStringList &options();
    // countWeeklyMaterial() of the tasks and records over the days from start's to end's.
    const QHash<QString, int> &counts(const QDateTime &start, const QDateTime &end);

private:
    explicit WeeklyInputCache(ProviderContainer &providers);

    ProviderContainer &m_providers;
    std::optional<quint64> m_optionsTasks;
    QStringList m_options;
    std::optional<std::pair<quint64, quint64>> m_countsInputs;
    QDateTime m_countsStart;
    QDateTime m_countsEnd;
    QHash<QString, int> m_counts;
};

// The weekly report view: the input stage (range, categories, template, material preview)
// and the editor stage with the generated draft. The range, the chosen categories and the
// template live in the container's providers and are changed only through their notifiers;
// the draft lives here until the view goes, and counts as dirty while its texts differ from
// those generated or last exported.
class LEDRA_APP_EXPORT WeeklyViewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ReportServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY inputChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY stageChanged)
    Q_PROPERTY(QDateTime startDate READ startDate NOTIFY inputChanged)
    Q_PROPERTY(QDateTime endDate READ endDate NOTIFY inputChanged)
    Q_PROPERTY(QString startLabel READ startLabel NOTIFY inputChanged)
    Q_PROPERTY(QString endLabel READ endLabel NOTIFY inputChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY inputChanged)
    Q_PROPERTY(QString selectionBadge READ selectionBadge NOTIFY inputChanged)
    Q_PROPERTY(QString materialText READ materialText NOTIFY inputChanged)
    Q_PROPERTY(int materialCount READ materialCount NOTIFY inputChanged)
    Q_PROPERTY(QVariantList preview READ preview NOTIFY inputChanged)
    Q_PROPERTY(QString templateName READ templateName NOTIFY inputChanged)
    Q_PROPERTY(QString templateCaption READ templateCaption NOTIFY inputChanged)
    Q_PROPERTY(WeeklyBlocksModel *blocks READ blocks CONSTANT)
    Q_PROPERTY(bool dirty READ dirty NOTIFY dirtyChanged)

public:
    explicit WeeklyViewState(QObject *parent = nullptr);
    ~WeeklyViewState() override;

    // Follows the container's tasks, records and weekly providers. Made in QML, the state
    // attaches itself to the engine's container.
    void attach(ProviderContainer &providers);

    ReportServices *services() const { return m_services; }
    void setServices(ReportServices *services);

    bool loading() const { return m_loading; }
    bool editing() const { return m_editing; }
    QDateTime startDate() const;
    QDateTime endDate() const;
    QString startLabel() const;
    QString endLabel() const;
    // {name, count, selected}, one per category option.
    QVariantList chips() const { return m_chips; }
    QString selectionBadge() const;
    QString materialText() const;
    int materialCount() const { return m_materialCount; }
    // {name, count, last}, one per option with material, chosen or not.
    QVariantList preview() const { return m_preview; }
    QString templateName() const;
    QString templateCaption() const;
    WeeklyBlocksModel *blocks() { return &m_blocks; }
    const WeeklyBlocksModel *blocks() const { return &m_blocks; }
    bool dirty() const;
    QStringList options() const { return m_options; }

    // The screen's now (today in the date picker).
    Q_INVOKABLE QDateTime now();
    Q_INVOKABLE void resetToThisWeek();
    Q_INVOKABLE void pickStart(const QDateTime &day);
    Q_INVOKABLE void pickEnd(const QDateTime &day);
    Q_INVOKABLE void toggleCategory(const QString &category);
    Q_INVOKABLE void selectAll();

    // Builds the draft from the current material and template and opens the editor.
    Q_INVOKABLE void generate();
    // Discards the draft and goes back to the input stage (the caller asked when dirty).
    Q_INVOKABLE void backToInput();
    Q_INVOKABLE void addBodyBlock();
    Q_INVOKABLE void removeBlock(int row);
    Q_INVOKABLE void editBlock(int row, const QString &text);
    // The editor's field of the row gained focus, or its selection moved.
    Q_INVOKABLE void noteFocus(int row);
    Q_INVOKABLE void noteSelection(int row, int start, int end);
    // Writes the draft as a Word document where the user chooses.
    Q_INVOKABLE void exportWord();
    // Starts the polish flow over the draft; nothing without blocks.
    Q_INVOKABLE void openPolish(PolishFlowState *flow);
    // The editor's text style of a block kind ("title", "dateLine", "h1", "body").
    Q_INVOKABLE QFont blockFont(const QString &kind) const;
    // Its line height as a multiple of the font's (1.5 for the title, 1.75 for the others:
    // 28 points at 16).
    Q_INVOKABLE qreal blockLineHeight(const QString &kind) const;
    // Gives every paragraph of an editor's document the line height of the block kind. A text
    // edit has no line height of its own, so the editor calls this whenever its text is set;
    // paragraphs typed later take the height of the one they were split from.
    Q_INVOKABLE void applyLineHeight(QQuickTextDocument *document, const QString &kind) const;

    // The draft's blocks as the polish flow sees them.
    QList<PolishBlockView> polishViews() const;
    // The block focused last and its selection, if it still exists.
    std::optional<int> focusedRow() const;
    void applyOutcome(const PolishOutcome &outcome, const QList<int> &blockIds);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void servicesChanged();
    void inputChanged();
    void stageChanged();
    void dirtyChanged();
    void toast(const QString &message, const QString &icon);

private:
    void recompute();
    void takeSnapshot();
    void noteDirty();
    void installDraft(const QList<EditableBlock> &blocks);

    QPointer<ProviderContainer> m_providers;
    QPointer<ReportServices> m_services;
    bool m_loading = true;
    // The "now" the material was last collected at.
    QDateTime m_collectedAt;
    bool m_editing = false;
    QStringList m_options;
    QVariantList m_chips;
    QVariantList m_preview;
    int m_materialCount = 0;
    WeeklyBlocksModel m_blocks;
    std::optional<QStringList> m_snapshot;
    std::optional<int> m_lastFocusedId;
    int m_nextId = 1;
    bool m_lastDirty = false;
};
