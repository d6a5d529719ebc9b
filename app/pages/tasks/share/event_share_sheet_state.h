#pragma once

#include "app_export.h"
#include "pages/tasks/share/share_screens.h"
#include "core/db/attachments_table.h"
#include "core/db/tasks_table.h"
#include "core/custom_fields/task_fields.h"
#include "design_system/event_share_card.h"
#include "pages/tasks/share/event_card_photos.h"
#include "providers/provider_container.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// How the card reaches an attachment's picture; gives a null image when there is none.
using CardImageLoader = std::function<QImage(const Attachment &)>;

// The event card's data for a task: title, category, status, code, dates, the trimmed
// partner names, remark, custom fields, the pictures of its image attachments (leaving out
// recordings and pictures that cannot be had), the pictures bound to each checklist item,
// the checklist, and whether and how long it is overdue at `now`.
LEDRA_APP_EXPORT EventShareCardData eventCardDataOf(const Task &task, const QDateTime &now,
                                                    const std::vector<Attachment> &attachments,
                                                    const TaskFieldValues &fields, const CardImageLoader &loadImage);

// "Ombrel事件卡-" + the trimmed code (or "No" + id) + "-yyyyMMdd-HHmm.png".
LEDRA_APP_EXPORT QString eventCardFileName(const Task &task, const QDateTime &now);

// An error's text as the save toast shows it: a leading "SomethingException:" or
// "SomethingError:" removed once, trimmed, "未知错误" when nothing is left, cut to 60
// UTF-16 code units with "…".
LEDRA_APP_EXPORT QString briefErrorText(const QString &text);

// The event card sheet of one task: the card preview, and saving the card as a PNG through
// the save dialog or handing it to the system share sheet. The card is rendered at three
// times its 360-pixel width, whatever the preview's size, off the UI thread. The time stamp of the file name
// is the sheet's `now`, taken when it opens. Results that arrive after the sheet has closed
// show nothing. The card's data is gathered on the UI thread and laid out on
// the card's own thread (loading its fonts and measuring its text there); card() keeps the
// last laid-out card until the next one is ready, and a save or share asked for meanwhile
// waits for it.
class LEDRA_APP_EXPORT EventShareSheetState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(double taskId READ taskId WRITE setTaskId NOTIFY taskChanged)
    Q_PROPERTY(TaskShareServices *services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool hasCard READ hasCard NOTIFY cardChanged)
    // The card's height in logical pixels (its width is 360).
    Q_PROPERTY(qreal cardHeight READ cardHeight NOTIFY cardChanged)

public:
    explicit EventShareSheetState(QObject *parent = nullptr);
    ~EventShareSheetState() override;

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    double taskId() const { return double(m_taskId); }
    void setTaskId(double id);
    TaskShareServices *services() const { return m_services; }
    void setServices(TaskShareServices *services);
    bool busy() const { return m_busy; }
    bool hasCard() const { return m_card != nullptr; }
    qreal cardHeight() const { return m_card ? m_card->height() : EventShareCard::kMinHeight; }
    // The laid-out card; null until the task is known.
    const EventShareCard *card() const { return m_card.get(); }
    QDateTime now() const { return m_now; }

    // The card's photos (tests give them a decoder of their own).
    EventCardPhotos &photos() { return m_photos; }
    // The card as PNG bytes, 1080 pixels wide; empty without a card. Drawn here and now
    // (saving and sharing draw it on the card's thread).
    QByteArray capturePng() const;
    // The file name of the card.
    Q_INVOKABLE QString fileName() const;

    // Through the save dialog; toasts the path, "已取消保存" or "保存失败：…". Ignored while busy.
    Q_INVOKABLE void save();
    // To the system share sheet; toasts "调起分享失败，请重试" on failure. Ignored while busy.
    Q_INVOKABLE void share();

signals:
    void taskChanged();
    void servicesChanged();
    void busyChanged();
    void cardChanged();
    void toastRequested(const QString &message, const QString &icon);

private:
    void start();
    void rebuild();
    void setBusy(bool busy);
    // Whether the card is laid out with everything it will show.
    bool cardSettled() const { return !m_photos.pending() && m_cardsLaidOut == m_cardsAsked; }
    // Runs a save or share that waited for the card, once it is settled.
    void runWaitingAction();
    // Draws and writes the card as a PNG on the card's thread, then hands the bytes (empty
    // when it could not) to `next` on this thread; not at all once the sheet is gone.
    void withCardPng(std::function<void(const QByteArray &)> next);
    void saveCard(const QByteArray &png);
    void shareCard(const QByteArray &png);

    QPointer<ProviderContainer> m_providers;
    // The task's row and attachments, held while the sheet is open.
    StreamLease<std::optional<Task>> m_taskRow;
    StreamLease<std::vector<Attachment>> m_taskFiles;
    QPointer<TaskShareServices> m_services;
    qint64 m_taskId = 0;
    bool m_started = false;
    bool m_busy = false;
    QDateTime m_now;
    std::optional<Task> m_task;
    std::shared_ptr<const EventShareCard> m_card;
    // The layouts asked for and the last one that came back: the card is current when equal.
    quint64 m_cardsAsked = 0;
    quint64 m_cardsLaidOut = 0;
    // The card's photos, decoded once each off the UI thread.
    EventCardPhotos m_photos;
    // A save or share asked for while photos or the card's layout were still on their way.
    std::function<void()> m_afterPhotos;
    // Layouts and captures queued on the card's thread, dropped when the sheet goes.
    EventCardJobs m_jobs;
};
