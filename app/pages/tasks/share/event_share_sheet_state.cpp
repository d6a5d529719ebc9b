#include "pages/tasks/share/event_share_sheet_state.h"

#include "core/attachments/share_files.h"
#include "core/custom_fields/task_field_store.h"
#include "core/custom_fields/task_fields_cache.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/models/partner_unit.h"
#include "core/platform/device_error.h"
#include "core/platform/worker.h"
#include "core/tasks/timeline.h"
#include "core/utils/date_utils.h"
#include "pages/tasks/share/share_screens.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QThreadPool>

#include <exception>
#include <utility>

namespace {

// The text a failure carries, whatever its type.
QString failureMessage(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString();
    }
}

}  // namespace

EventShareCardData eventCardDataOf(const Task &task, const QDateTime &now, const std::vector<Attachment> &attachments,
                                   const TaskFieldValues &fields, const CardImageLoader &loadImage)
{
    EventShareCardData data;
    data.title = task.name();
    data.category = task.category();
    data.status = task.status();
    data.code = task.code();
    data.assignDate = task.assignDate();
    data.deadline = task.deadline();
    for (const PartnerUnit &unit : PartnerUnit::listFromJson(task.partners())) {
        const QString name = unit.name().trimmed();
        if (!name.isEmpty())
            data.partners << name;
    }
    data.remark = task.remark();
    for (const TaskFieldEntry &entry : orderedTaskFieldEntries(task.category(), fields))
        data.fields.append({entry.first, entry.second});
    QHash<qint64, const Attachment *> byId;
    for (const Attachment &attachment : attachments) {
        byId.insert(attachment.id(), &attachment);
        if (attachment.taskId() != task.id() || attachment.path().contains(QStringLiteral("recordings"))
            || !attachment.isImage())
            continue;
        const QImage image = loadImage(attachment);
        if (!image.isNull())
            data.photos.append(image);
    }
    data.checklist = ChecklistItem::listFromJson(task.checklist());
    for (const ChecklistItem &item : data.checklist) {
        QList<QImage> images;
        for (const qint64 id : item.attIds()) {
            const Attachment *attachment = byId.value(id);
            if (!attachment || !attachment->isImage())
                continue;
            const QImage image = loadImage(*attachment);
            if (!image.isNull())
                images.append(image);
        }
        data.checklistPhotos.append(images);
    }
    data.checklistSummary = ChecklistItem::summary(data.checklist);
    data.overdue = taskBucketOf(task, now) == TimelineBucket::overdue;
    data.overdueDays = overdueDays(task.deadline(), now);
    data.generatedAt = now;
    return data;
}

QString eventCardFileName(const Task &task, const QDateTime &now)
{
    const QString code = task.code().trimmed();
    return QStringLiteral("Ombrel事件卡-") + (code.isEmpty() ? QStringLiteral("No%1").arg(task.id()) : code)
           + QLatin1Char('-') + now.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-')
           + now.toString(QStringLiteral("HHmm")) + QStringLiteral(".png");
}

QString briefErrorText(const QString &text)
{
    static const QRegularExpression prefix(QStringLiteral("^\\w+(Exception|Error)[:：]\\s*"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QString brief = text;
    brief.remove(prefix);
    brief = brief.trimmed();
    if (brief.isEmpty())
        return QStringLiteral("未知错误");
    if (brief.size() > 60)
        return brief.left(60) + QStringLiteral("…");
    return brief;
}

EventShareSheetState::EventShareSheetState(QObject *parent) : QObject(parent)
{
    connect(&m_photos, &EventCardPhotos::arrived, this, [this] {
        if (m_photos.pending())
            return;
        // The card is laid out again once, with all its photos.
        rebuild();
    });
}

void EventShareSheetState::runWaitingAction()
{
    if (!cardSettled())
        return;
    if (auto action = std::exchange(m_afterPhotos, {})) {
        setBusy(false);
        action();
    }
}

EventShareSheetState::~EventShareSheetState() = default;

void EventShareSheetState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void EventShareSheetState::attach(ProviderContainer &providers)
{
    if (m_providers)
        return;
    m_providers = &providers;
    m_now = providers.foundation().nowProvider();
    m_photos.useRemote(&providers.account().remotePictureProvider());
    start();
}

void EventShareSheetState::setTaskId(double id)
{
    if (m_started || qint64(id) == m_taskId)
        return;
    m_taskId = qint64(id);
    emit taskChanged();
    start();
}

void EventShareSheetState::setServices(TaskShareServices *services)
{
    if (services == m_services)
        return;
    m_services = services;
    emit servicesChanged();
}

void EventShareSheetState::start()
{
    if (!m_providers || m_taskId <= 0 || m_started)
        return;
    m_started = true;
    m_taskRow = m_providers->tasks().taskByIdProvider(m_taskId);
    m_taskFiles = m_providers->tasks().taskAttachmentsProvider(m_taskId);
    connect(m_taskRow.get(), &ProviderNotifier::changed, this, &EventShareSheetState::rebuild);
    connect(m_taskFiles.get(), &ProviderNotifier::changed, this, &EventShareSheetState::rebuild);
    TaskFieldsCacheNotifier &fields = m_providers->tasks().taskFieldsCacheProvider();
    connect(&fields, &TaskFieldsCacheNotifier::stateChanged, this, &EventShareSheetState::rebuild);
    QPointer<ProviderContainer> providers = m_providers;
    getTaskFieldsOnce(m_providers->foundation().dbProvider())
        .then(this,
              [providers](const TaskFieldsMap &map) {
                  if (providers)
                      providers->tasks().taskFieldsCacheProvider().setState(map);
              })
        .onFailed(this, [] {});
    rebuild();
}

void EventShareSheetState::rebuild()
{
    if (!m_providers)
        return;
    const std::optional<Task> *task = m_taskRow ? m_taskRow->latest() : nullptr;
    m_task = task ? *task : std::nullopt;
    const quint64 asked = ++m_cardsAsked;
    if (!m_task) {
        m_cardsLaidOut = asked;
        m_card.reset();
        emit cardChanged();
        runWaitingAction();
        return;
    }
    const std::vector<Attachment> &attachments = m_taskFiles->valueOrEmpty();
    const TaskFieldValues values = m_providers->tasks().taskFieldsCacheProvider().values(QString::number(m_taskId));
    EventShareCardData data =
        eventCardDataOf(*m_task, m_now, attachments, values, [this](const Attachment &a) { return m_photos.image(a); });
    runOnWorkerIn(eventCardThread(EventCardThread::card), [data = std::move(data),
                                                           site = EventShareCard::siteHostFromEnvironment(),
                                                           gone = m_jobs.mark()]() mutable {
        return *gone ? nullptr : std::make_shared<const EventShareCard>(std::move(data), std::move(site));
    }).then(this, [this, asked](const std::shared_ptr<const EventShareCard> &card) {
        // A layout asked for later replaces this one, whichever comes back first.
        if (asked <= m_cardsLaidOut)
            return;
        m_cardsLaidOut = asked;
        m_card = card;
        emit cardChanged();
        runWaitingAction();
    });
}

void EventShareSheetState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

QString EventShareSheetState::fileName() const
{
    return m_task ? eventCardFileName(*m_task, m_now) : QString();
}

namespace {

// The card as PNG bytes, 1080 pixels wide; empty when it cannot be drawn or written.
QByteArray eventCardPngOf(const EventShareCard &card)
{
    QByteArray bytes;
    QImage image = card.render(1080);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        bytes.clear();
    return bytes;
}

}  // namespace

QByteArray EventShareSheetState::capturePng() const
{
    return m_card ? eventCardPngOf(*m_card) : QByteArray();
}

void EventShareSheetState::withCardPng(std::function<void(const QByteArray &)> next)
{
    if (!m_card) {
        next({});
        return;
    }
    // A copy of the card: drawing it lays it out again, and the UI thread may read this one.
    runOnWorkerIn(eventCardThread(EventCardThread::card), [card = *m_card, gone = m_jobs.mark()] {
        return *gone ? QByteArray() : eventCardPngOf(card);
    }).then(this, [next = std::move(next)](const QByteArray &png) { next(png); });
}

void EventShareSheetState::save()
{
    if (m_busy || !m_services)
        return;
    setBusy(true);
    if (!cardSettled()) {
        // The card is captured once its photos are in and it is laid out with them.
        m_afterPhotos = [this] { save(); };
        return;
    }
    withCardPng([this](const QByteArray &png) { saveCard(png); });
}

void EventShareSheetState::saveCard(const QByteArray &png)
{
    if (png.isEmpty() || !m_services) {
        emit toastRequested(QStringLiteral("保存失败：事件卡截图失败"), QStringLiteral("error_outline"));
        setBusy(false);
        return;
    }
    saveEventImage(png, fileName(), m_services->saveDialog())
        .then(this,
              [this](const std::optional<QString> &path) {
                  if (!path)
                      emit toastRequested(QStringLiteral("已取消保存"), QString());
                  else if (path->startsWith(QStringLiteral("content://")))
                      emit toastRequested(QStringLiteral("已保存到相册"), QStringLiteral("check_circle_outline"));
                  else
                      emit toastRequested(QStringLiteral("已保存：") + *path, QStringLiteral("check_circle_outline"));
                  setBusy(false);
              })
        .onFailed(this, [this](const std::exception_ptr &error) {
            emit toastRequested(QStringLiteral("保存失败：") + briefErrorText(failureMessage(error)),
                                QStringLiteral("error_outline"));
            setBusy(false);
        });
}

void EventShareSheetState::share()
{
    if (m_busy || !m_services)
        return;
    setBusy(true);
    if (!cardSettled()) {
        m_afterPhotos = [this] { share(); };
        return;
    }
    withCardPng([this](const QByteArray &png) { shareCard(png); });
}

void EventShareSheetState::shareCard(const QByteArray &png)
{
    QFuture<ShareHandOff> shared;
    try {
        if (png.isEmpty() || !m_services)
            throw DeviceError(QStringLiteral("事件卡截图失败"));
        const QString path = writeEventShareTempFile(png, fileName());
        shared = m_services->shareSheet().share(QString(), {ShareFile{path, QStringLiteral("image/png")}});
    } catch (...) {
        emit toastRequested(QStringLiteral("调起分享失败，请重试"), QStringLiteral("error_outline"));
        setBusy(false);
        return;
    }
    shared
        .then(this,
              [this](ShareHandOff handOff) {
                  // A desktop has no share sheet to show: the card is on the clipboard, ready to paste
                  // into a chat (and shown in the file manager where one opened). Say so.
                  if (handOff != ShareHandOff::shareSheet)
                      emit toastRequested(QStringLiteral("已复制图片，可粘贴到聊天窗口"),
                                          QStringLiteral("content_copy"));
                  setBusy(false);
              })
        .onFailed(this, [this] {
            emit toastRequested(QStringLiteral("调起分享失败，请重试"), QStringLiteral("error_outline"));
            setBusy(false);
        });
}
