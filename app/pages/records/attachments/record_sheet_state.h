#pragma once

#include "app_export.h"
#include "core/platform/timer_source.h"
#include "providers/module_attachment_base.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The record sheet: records one clip through the recorder channel and stores it on this
// device only (never uploaded), as an attachment of the meeting record it was opened for, or
// as a loose file of the library without one. idle -> recording (start answered started) ->
// saving (stop) -> closed with a stored recording, or back to idle (too short, or the save
// failed). cancel() closes from any phase without storing. The view closes the sheet when
// closeRequested() arrives; a sheet that goes away while recording cancels the recorder.
class LEDRA_APP_EXPORT RecordSheetState : public ModuleAttachmentBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double moduleItemId READ moduleItemIdValue WRITE setModuleItemIdValue NOTIFY changed)
    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
    // Whole seconds counted by the one-second ticker since recording started.
    Q_PROPERTY(int elapsed READ elapsed NOTIFY changed)
    Q_PROPERTY(QString timerText READ timerText NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString cancelText READ cancelText NOTIFY changed)
    // A recording was stored (valid once closeRequested() came).
    Q_PROPERTY(bool stored READ stored NOTIFY changed)

public:
    enum class Phase { Idle, Recording, Saving };
    Q_ENUM(Phase)

    explicit RecordSheetState(QObject *parent = nullptr);
    // Stops the ticker, and cancels the recorder without waiting when still recording.
    ~RecordSheetState() override;

    qint64 moduleItemId() const { return m_moduleItemId; }
    double moduleItemIdValue() const { return double(m_moduleItemId); }
    void setModuleItemIdValue(double id);
    Phase phase() const { return m_phase; }
    int elapsed() const { return m_elapsed; }
    QString timerText() const;
    QString title() const;
    QString subtitle() const;
    QString cancelText() const;
    bool stored() const { return m_stored; }
    bool shown() const { return m_shown; }

    Q_INVOKABLE void start();
    // Active only while recording.
    Q_INVOKABLE void stop();
    Q_INVOKABLE void cancel();
    // The sheet went away without cancel() (swiped off, its window closed).
    Q_INVOKABLE void dispose();

    // The toast after a recording was stored: its length label is that of the longer of the
    // counted and the reported seconds.
    static QString storedToastText(bool forRecord, qint64 elapsedSeconds, qint64 reportedSeconds);

signals:
    void changed();
    // Close the sheet; `stored` says with which result.
    void closeRequested();

private:
    void close(bool stored);
    void armTicker();
    void stopTicker();
    void setPhase(Phase phase);

    qint64 m_moduleItemId = 0;
    Phase m_phase = Phase::Idle;
    int m_elapsed = 0;
    bool m_shown = true;
    bool m_stored = false;
    bool m_closing = false;
    TimerSource::TimerId m_ticker = 0;
};
