#pragma once

#include "app_export.h"
#include "core/platform/platform_channels.h"
#include "providers/module_attachment_base.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The player sheet of one stored recording: playback through the audio channel starts when
// the sheet opens, the position follows the channel's position stream, and the controls pause
// and resume, jump by ±15 and ±30 seconds and seek by the slider. Playback stops when the
// sheet goes. Without a player on this platform the sheet says so instead of the controls.
class LEDRA_APP_EXPORT RecordingPlayerSheetState : public ModuleAttachmentBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY nameChanged)
    // Milliseconds, as doubles for QML.
    Q_PROPERTY(double duration READ durationValue NOTIFY changed)
    Q_PROPERTY(double position READ positionValue NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(bool supported READ supported NOTIFY changed)
    // Shown instead of the controls; empty when there is none.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString positionText READ positionText NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText NOTIFY changed)
    // position ÷ duration within 0 .. 1; 0 while the duration is not above 0.
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY changed)

public:
    explicit RecordingPlayerSheetState(QObject *parent = nullptr);
    // Ends the position subscription and stops playback (its failure ignored).
    ~RecordingPlayerSheetState() override;

    QString name() const { return m_name; }
    void setName(const QString &name);
    QString path() const { return m_path; }
    void setPath(const QString &path);
    qint64 duration() const { return m_duration; }
    double durationValue() const { return double(m_duration); }
    qint64 position() const { return m_position; }
    double positionValue() const { return double(m_position); }
    bool playing() const { return m_playing; }
    bool supported() const { return m_supported; }
    QString error() const { return m_error; }
    QString positionText() const { return fmt(m_position); }
    QString durationText() const { return fmt(m_duration); }
    double sliderValue() const { return sliderFraction(m_position, m_duration); }

    // Plays the file from its start; run once when the sheet opens (the view calls it).
    Q_INVOKABLE void start();
    // Pauses while playing, otherwise resumes; a channel failure leaves the flag as it was.
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void seekBy(int seconds);
    Q_INVOKABLE void seekTo(double fraction);
    // The sheet went: no more state changes, the subscription ends and playback stops.
    Q_INVOKABLE void dispose();

    // "mm:ss" of the whole seconds, the minutes padded to at least two digits (100:00).
    static QString fmt(qint64 millis);
    static double sliderFraction(qint64 position, qint64 duration);
    // position + seconds × 1000, within 0 .. duration.
    static qint64 seekByTarget(qint64 position, int seconds, qint64 duration);
    // fraction × duration to the nearest millisecond, halves away from zero.
    static qint64 seekToTarget(double fraction, qint64 duration);

signals:
    void nameChanged();
    void changed();

private:
    void seek(qint64 target);

    QString m_name;
    QString m_path;
    qint64 m_duration = 0;
    qint64 m_position = 0;
    bool m_playing = false;
    bool m_supported = true;
    QString m_error;
    bool m_shown = true;
    bool m_started = false;
    ChannelSubscription m_positions;
};
