#include "pages/records/attachments/record_sheet_state.h"

#include "core/devices/recorder.h"
#include "core/devices/recordings.h"
#include "providers/provider_container.h"
#include "providers/settle_future.h"
#include "providers/task_detail_attachment_ops.h"
#include "providers/task_sheet_services.h"

#include <QPointer>

#include <algorithm>
#include <optional>

namespace {

const QString kMicOffIcon = QStringLiteral("mic_off");

}  // namespace

RecordSheetState::RecordSheetState(QObject *parent) : ModuleAttachmentBase(parent) {}

RecordSheetState::~RecordSheetState()
{
    dispose();
}

void RecordSheetState::setModuleItemIdValue(double id)
{
    const qint64 value = id > 0 ? qint64(id) : 0;
    if (value == m_moduleItemId)
        return;
    m_moduleItemId = value;
    emit changed();
}

QString RecordSheetState::timerText() const
{
    return recordingDurationLabel(m_elapsed);
}

QString RecordSheetState::title() const
{
    return m_moduleItemId > 0 ? QStringLiteral("录会议") : QStringLiteral("录音");
}

QString RecordSheetState::subtitle() const
{
    return QStringLiteral("仅保存在本机")
           + (m_moduleItemId > 0 ? QStringLiteral(" · 录完挂到本条会议") : QStringLiteral("资料库"))
           + QStringLiteral(" · 不上传");
}

QString RecordSheetState::cancelText() const
{
    return m_phase == Phase::Idle ? QStringLiteral("取消") : QStringLiteral("取消并丢弃");
}

QString RecordSheetState::storedToastText(bool forRecord, qint64 elapsedSeconds, qint64 reportedSeconds)
{
    const QString length = recordingDurationLabel(std::max(elapsedSeconds, reportedSeconds));
    return (forRecord ? QStringLiteral("录音已挂到本条会议（仅本机 · ") : QStringLiteral("已存入资料库（仅本机 · "))
           + length + QStringLiteral("）");
}

void RecordSheetState::setPhase(Phase phase)
{
    m_phase = phase;
    emit changed();
}

void RecordSheetState::start()
{
    if (!providers() || !m_shown || m_closing || m_phase != Phase::Idle)
        return;
    QPointer<RecordSheetState> self(this);
    QPointer<ProviderContainer> container(providers());
    // Followed on the container: a recorder that starts after the sheet went must not keep
    // the microphone on.
    onFutureResult(startRecording(container->devices().platformChannels()), container.data(),
                   [self, container](RecordingStart answer) {
                       if (!self || !self->m_shown || self->m_closing || self->m_phase != Phase::Idle) {
                           if (answer == RecordingStart::started && container)
                               cancelRecording(container->devices().platformChannels());
                           return;
                       }
                       switch (answer) {
                       case RecordingStart::unavailable:
                           self->showToast(QStringLiteral("当前设备不支持录音"), kToastErrorIcon);
                           return;
                       case RecordingStart::permissionDenied:
                           self->showToast(QStringLiteral("未获麦克风权限，请在系统设置中允许"), kMicOffIcon);
                           return;
                       case RecordingStart::started:
                           self->stopTicker();
                           self->m_elapsed = 0;
                           self->setPhase(Phase::Recording);
                           self->armTicker();
                           return;
                       }
                   });
}

void RecordSheetState::armTicker()
{
    if (!providers())
        return;
    QPointer<RecordSheetState> self(this);
    m_ticker = providers()->foundation().timers().startOneShot(1000, [self] {
        if (!self)
            return;
        self->m_ticker = 0;
        if (!self->m_shown || self->m_phase != Phase::Recording)
            return;
        ++self->m_elapsed;
        emit self->changed();
        self->armTicker();
    });
}

void RecordSheetState::stopTicker()
{
    if (m_ticker && providers())
        providers()->foundation().timers().cancel(m_ticker);
    m_ticker = 0;
}

void RecordSheetState::stop()
{
    if (!providers() || !m_shown || m_closing || m_phase != Phase::Recording)
        return;
    stopTicker();
    setPhase(Phase::Saving);
    ProviderContainer *container = providers();
    const std::optional<qint64> recordId = m_moduleItemId > 0 ? std::optional<qint64>(m_moduleItemId) : std::nullopt;
    QPointer<RecordSheetState> self(this);
    onFutureResult(stopRecording(container->devices().platformChannels()), this,
                   [self, container, recordId](const std::optional<RecordingStopResult> &result) {
                       if (!self->m_shown)
                           return;
                       if (!result) {
                           self->m_elapsed = 0;
                           self->setPhase(Phase::Idle);
                           self->showToast(QStringLiteral("录制太短，未保存"), kToastInfoIcon);
                           return;
                       }
                       // Store and insert run to their end on the container even when the sheet goes
                       // meanwhile, so that a copied recording never lacks its row.
                       const QString name = recordingDisplayName(container->foundation().clock().now());
                       QPointer<ProviderContainer> containerRef(container);
                       QFuture<void> saved =
                           storeRecordingFile(result->path, name, container->foundation().clock())
                               .then(container,
                                     [containerRef, name, recordId](const QString &storedPath) {
                                         if (!containerRef)
                                             throw std::runtime_error("保存失败");
                                         return insertAttachmentDraft(
                                             *containerRef, buildRecordingCompanion(name, recordId, storedPath));
                                     })
                               .unwrap()
                               .then([](qint64) {});
                       const qint64 reported = result->seconds;
                       settleFuture(
                           saved, self.data(),
                           [self, recordId, reported] {
                               if (!self->m_shown)
                                   return;
                               const QString text = storedToastText(recordId.has_value(), self->m_elapsed, reported);
                               self->close(true);
                               self->showToast(text, kToastSuccessIcon);
                           },
                           [self](const QString &) {
                               if (!self->m_shown)
                                   return;
                               self->setPhase(Phase::Idle);
                               self->showToast(QStringLiteral("保存失败"), kToastErrorIcon);
                           });
                   });
}

void RecordSheetState::cancel()
{
    if (!m_shown || m_closing)
        return;
    stopTicker();
    if (m_phase != Phase::Recording || !providers()) {
        close(false);
        return;
    }
    // No start or stop while the recorder discards the clip.
    m_closing = true;
    QPointer<RecordSheetState> self(this);
    onFutureResult(cancelRecording(providers()->devices().platformChannels()), this, [self] {
        if (self->m_shown) {
            self->m_phase = Phase::Idle;
            self->close(false);
        }
    });
}

void RecordSheetState::close(bool stored)
{
    stopTicker();
    m_shown = false;
    m_stored = stored;
    emit changed();
    emit closeRequested();
}

void RecordSheetState::dispose()
{
    stopTicker();
    const bool wasRecording = m_phase == Phase::Recording;
    m_shown = false;
    if (wasRecording) {
        m_phase = Phase::Idle;
        if (providers())
            cancelRecording(providers()->devices().platformChannels());
    }
}
