#pragma once

#include "platform/media_module_entry.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <memory>

class PlatformChannels;
class QAudioOutput;
class QMediaPlayer;
template<class T>
class QPromise;

// The desktop's audio player behind "ledra/audio", through Qt Multimedia on the system's
// default audio output. "play" loads the file and answers its length in milliseconds once
// it is known; while it plays, each position goes out on "ledra/audio/pos", and at the end
// of the file the last position and the end of the stream. A file that is missing or cannot
// be played, and a desktop without an audio output, fail the call with a ready-to-show
// message. "pause", "resume", "seek" and "stop" act on the file last played.
class LEDRA_MEDIA_EXPORT QtAudioPlayer : public QObject
{
public:
    // Answers "ledra/audio" and sends on "ledra/audio/pos" from now on. The channels must
    // outlive the player's playing: the player sends nothing from its destructor on.
    QtAudioPlayer(PlatformChannels &channels, QObject *parent = nullptr);
    ~QtAudioPlayer() override;

    QFuture<QVariant> handle(const QString &method, const QVariant &arguments);

private:
    QFuture<QVariant> play(const QVariant &arguments);
    QFuture<QVariant> seek(const QVariant &arguments);
    void stop();
    void ensurePlayer();
    void onStatusChanged();
    void onError();
    void answerPlay();
    void failPlay(const QString &code, const QString &message);

    PlatformChannels &m_channels;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    // Positions go out only for the file of the last "play" while it is loaded.
    bool m_active = false;
    qint64 m_startOffset = 0;
    // The length "play" answered and the last position sent.
    qint64 m_length = 0;
    qint64 m_lastPosition = 0;
    std::shared_ptr<QPromise<QVariant>> m_playAnswer;
    QTimer m_deadline;
};
