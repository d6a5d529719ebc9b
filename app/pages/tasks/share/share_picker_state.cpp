/*
 * Builds a task's plain-text report and passes it to the clipboard or the system share sheet. Work
 * begins once a container and a positive task id have both arrived, in either order. From then on
 * the task row, the field cache and the one-time attachment load each lead to rebuild(), which
 * makes the report from whatever has arrived so far. The busy flag is raised when a share starts
 * and drops on its success or failure; until then further copies and shares are refused.
 */
#include "pages/tasks/share/share_picker_state.h"

#include "core/attachments/share_files.h"
#include "core/custom_fields/task_field_store.h"
#include "core/custom_fields/task_fields.h"
#include "core/custom_fields/task_fields_cache.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/tasks/task_text.h"
#include "pages/tasks/share/share_screens.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

TaskSharePickerState::TaskSharePickerState(QObject *parent) : QObject(parent) {}

void TaskSharePickerState::componentComplete()
{
    if (ProviderContainer *providers = installedProviders(this))
        attach(*providers);
}

void TaskSharePickerState::attach(ProviderContainer &providers)
{
    // A second attach() does nothing while the first container lives, so the picker never mixes
    // data from two containers.
    if (m_providers)
        return;
    m_providers = &providers;
    start();
}

void TaskSharePickerState::setTaskId(double id)
{
    // The id is fixed once start() has run, because the row stream and the loaded attachments
    // belong to it. The double from QML is cut to a whole number, so 42.0 becomes 42.
    if (m_started || qint64(id) == m_taskId)
        return;
    m_taskId = qint64(id);
    emit taskChanged();
    start();
}

void TaskSharePickerState::setServices(TaskShareServices *services)
{
    if (services == m_services)
        return;
    m_services = services;
    emit servicesChanged();
}

void TaskSharePickerState::start()
{
    // Both attach() and setTaskId() call this; whichever supplies the last missing piece gets
    // through, and m_started keeps the connections and loads to a single run.
    if (!m_providers || m_taskId <= 0 || m_started)
        return;
    m_started = true;
    m_taskRow = m_providers->tasks().taskByIdProvider(m_taskId);
    connect(m_taskRow.get(), &ProviderNotifier::changed, this, &TaskSharePickerState::rebuild);
    TaskFieldsCacheNotifier &fields = m_providers->tasks().taskFieldsCacheProvider();
    connect(&fields, &TaskFieldsCacheNotifier::stateChanged, this, &TaskSharePickerState::rebuild);

    AppDatabase &db = m_providers->foundation().dbProvider();
    db.taskDao()
        .getTaskAttachments(m_taskId)
        .then(this,
              [this](const std::vector<Attachment> &attachments) {
                  m_attachments = attachments;
                  rebuild();
              })
        .onFailed(this, [] {});
    // The loaded fields go into the container's cache, not into this object, which listens to that
    // cache through stateChanged above. The guarded pointer covers a container that is gone before
    // the load ends.
    QPointer<ProviderContainer> providers = m_providers;
    getTaskFieldsOnce(db)
        .then(this,
              [providers](const TaskFieldsMap &map) {
                  if (providers)
                      providers->tasks().taskFieldsCacheProvider().setState(map);
              })
        .onFailed(this, [] {});
    // Gives a first report without waiting for the two loads; attachments and field values may
    // still be missing from it.
    rebuild();
}

void TaskSharePickerState::rebuild()
{
    // A null pointer and an empty optional both end as no task, which clears the report.
    const std::optional<Task> *task = m_taskRow ? m_taskRow->latest() : nullptr;
    // Taken while m_task still holds the old row, so a row change that leaves the name alone sends
    // no titleChanged.
    const QString before = title();
    const QString labelBefore = shareLabel();
    m_task = task ? *task : std::nullopt;
    if (m_task) {
        const TaskFieldValues values = m_providers->tasks().taskFieldsCacheProvider().values(QString::number(m_taskId));
        m_report = buildTaskPlainText(*m_task, m_attachments, orderedTaskFieldEntries(m_task->category(), values));
    } else {
        m_report.clear();
    }
    emit reportChanged();
    if (title() != before)
        emit titleChanged();
    if (shareLabel() != labelBefore)
        emit shareLabelChanged();
}

void TaskSharePickerState::setTextMode(bool on)
{
    if (on == m_textMode)
        return;
    m_textMode = on;
    emit textModeChanged();
    // title() depends on the mode as well as on the task, so a mode change has to announce it too.
    emit titleChanged();
}

void TaskSharePickerState::setIncludeImages(bool on)
{
    if (on == m_includeImages)
        return;
    m_includeImages = on;
    emit includeImagesChanged();
    emit shareLabelChanged();
}

void TaskSharePickerState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

QString TaskSharePickerState::title() const
{
    if (m_textMode)
        return QStringLiteral("纯文本报告");
    return QStringLiteral("分享「") + (m_task ? m_task->name() : QString()) + QStringLiteral("」");
}

int TaskSharePickerState::imageCount() const
{
    int count = 0;
    for (const Attachment &attachment : m_attachments)
        count += attachment.isImage() ? 1 : 0;
    return count;
}

QString TaskSharePickerState::shareLabel() const
{
    const int images = imageCount();
    // With two images among three attachments and images chosen, the label names 2 pictures; with
    // no images the choice makes no difference to it.
    if (images > 0 && m_includeImages)
        return QStringLiteral("分享文本 + %1 张图").arg(images);
    return QStringLiteral("分享文本");
}

QString TaskSharePickerState::shareToast(TaskShareSend sent)
{
    switch (sent) {
    case TaskShareSend::systemSharedFiles:
        return QStringLiteral("已调起分享 · 文本已复制（图片随发）");
    case TaskShareSend::copiedOnly:
        return QStringLiteral("未设置邮件程序 · 文本已复制，可直接粘贴");
    case TaskShareSend::copiedFilesShown:
        return QStringLiteral("未设置邮件程序 · 文本已复制，图片已在文件管理器中显示");
    case TaskShareSend::systemShared:
        // Leaves the switch for the shared return below, which also serves any value not listed.
        break;
    }
    return QStringLiteral("已调起分享 · 文本已复制");
}

void TaskSharePickerState::copyText()
{
    if (m_busy || !m_services)
        return;
    m_services->clipboard().setText(m_report);
    emit toastRequested(QStringLiteral("已复制"), QStringLiteral("content_copy"));
}

void TaskSharePickerState::shareText()
{
    if (m_busy || !m_services)
        return;
    // Raised before the files are collected and lowered in both handlers below; a handler that
    // forgot to lower it would leave copying and sharing refused.
    setBusy(true);
    QList<ShareFile> files;
    if (m_includeImages) {
        // Only images are sent as files. With images switched off the list stays empty and the
        // report goes out alone.
        QList<AttachmentShareSource> sources;
        for (const Attachment &attachment : m_attachments) {
            if (attachment.isImage())
                sources.append({attachment.name(), attachment.path(), true});
        }
        files = collectAttachmentShareFiles(sources);
    }
    // Having this as the context of both handlers ties them to the picker's lifetime, so neither
    // touches a destroyed object.
    sendTaskReport(m_services->clipboard(), m_services->shareSheet(), files, m_report)
        .then(this,
              [this](TaskShareSend sent) {
                  emit toastRequested(shareToast(sent), QStringLiteral("share"));
                  setBusy(false);
              })
        .onFailed(this, [this] {
            emit toastRequested(QStringLiteral("调起分享失败，请重试（文本已复制）"), QStringLiteral("error_outline"));
            setBusy(false);
        });
}
