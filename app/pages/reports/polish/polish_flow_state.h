#pragma once

#include "app_export.h"
#include "core/network/llm_chat.h"
#include "pages/reports/polish/polish_exchange.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The AI polish flow of the weekly report editor: the guide while no service is configured,
// the choice of scope, then the polish sheet that asks the service once per run and shows
// the text before and after, until "采用" hands the outcome to the editor or the sheet closes.
class LEDRA_APP_EXPORT PolishFlowState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Stage stage READ stage NOTIFY changed)
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QVariantList compareRows READ compareRows NOTIFY changed)

public:
    enum class Stage { Closed, Guide, Scope, Sheet };
    Q_ENUM(Stage)
    enum class Phase { Loading, Error, Compare };
    Q_ENUM(Phase)

    struct Input
    {
        QList<PolishBlockView> blocks;
        std::optional<int> focused;
        std::optional<PolishSelection> selection;
        LlmConfig config;
        LlmChat chat;
        // Applies an adopted outcome to the draft.
        std::function<void(const PolishOutcome &)> apply;
    };

    using QObject::QObject;

    // Opens the guide when the service is not configured, else the scope choice.
    void start(Input input);

    Stage stage() const { return m_stage; }
    // {key, kind ("selection", "whole", "block"), index, title, subtitle, icon, enabled}.
    QVariantList tiles() const { return m_tiles; }
    QString title() const;
    Phase phase() const { return m_phase; }
    // The reason of a failed run; empty when there is none to tell.
    QString errorMessage() const { return m_error; }
    // {before, after, kind, kindLabel}, one per polished block.
    QVariantList compareRows() const;

    // Takes the tile's scope and runs the first request.
    Q_INVOKABLE void chooseTile(int tile);
    // Asks the service again (from the error or compare phase).
    Q_INVOKABLE void run();
    // Hands the outcome of the last run to the editor and closes.
    Q_INVOKABLE void adopt();
    // Closes whatever is open; a request still running is forgotten.
    Q_INVOKABLE void close();

signals:
    void changed();
    void toast(const QString &message, const QString &icon);

private:
    void fail(const QString &message);
    void buildTiles();

    Input m_input;
    Stage m_stage = Stage::Closed;
    QVariantList m_tiles;
    PolishScope m_scope;
    Phase m_phase = Phase::Loading;
    QString m_error;
    std::optional<PolishResult> m_result;
    // Bumped by every run and by closing, so that an answer of an older run is dropped.
    quint64 m_generation = 0;
};
