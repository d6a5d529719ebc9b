#pragma once

#include "restartable_sync_device.h"

#include "core/platform/json_text.h"
#include "core/sync/sync_record_codec.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <optional>

// What the tests of the sync rule do on their devices: records added as the program's screens
// add them (stamped with the device's clock), the names a device or the service holds, and
// bringing devices to rest.

// A live task due far ahead (its status never turns overdue while a test runs), created and
// updated at the clock's now; with an id, that id instead of the table's next one.
inline qint64 addTaskOn(RestartableSyncDevice &device, const QString &name, std::optional<qint64> id = std::nullopt)
{
    const QDateTime now = device.clock.now();
    const QDateTime deadline(QDate(2030, 12, 31), QTime(18, 0));
    TasksCompanion task =
        TasksCompanion::insert(name, TaskSource::oral, now, deadline, TaskStatus::progress, TaskPriority::mid);
    task.createdAt = now;
    task.updatedAt = now;
    if (id)
        task.id = *id;
    return waitFor(device.dao().insertTask(task));
}

inline qint64 addMeetingOn(RestartableSyncDevice &device, const QString &title, std::optional<qint64> id = std::nullopt)
{
    const QDateTime now = device.clock.now();
    ModuleItemsCompanion record = ModuleItemsCompanion::insert(WorkModule::meeting, title, now, TaskStatus::progress);
    record.createdAt = now;
    record.updatedAt = now;
    if (id)
        record.id = *id;
    return waitFor(device.dao().insertModuleItem(record));
}

// An attachment row (no file) of a task or of a module record.
inline qint64 addAttachmentOn(RestartableSyncDevice &device, const QString &name, std::optional<qint64> taskId,
                              std::optional<qint64> meetingId, std::optional<qint64> id = std::nullopt)
{
    const QDateTime now = device.clock.now();
    AttachmentsCompanion row = AttachmentsCompanion::insert(name, QString());
    if (taskId)
        row.taskId = *taskId;
    if (meetingId)
        row.moduleItemId = *meetingId;
    row.createdAt = now;
    row.updatedAt = now;
    if (id)
        row.id = *id;
    return waitFor(device.dao().insertAttachment(row));
}

inline QStringList sortedNames(QStringList names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// The names of the device's tasks (recycle bin included), of its meeting records and of its
// attachments, sorted.
inline QStringList taskNamesOn(RestartableSyncDevice &device)
{
    QStringList names;
    for (const Task &task : waitFor(device.dao().getAllTasks()))
        names << task.name();
    return sortedNames(names);
}

inline QStringList meetingTitlesOn(RestartableSyncDevice &device)
{
    QStringList titles;
    for (const ModuleItem &item : waitFor(device.dao().getAllModuleItems())) {
        if (item.module() == WorkModule::meeting)
            titles << item.title();
    }
    return sortedNames(titles);
}

inline QStringList attachmentNamesOn(RestartableSyncDevice &device)
{
    QStringList names;
    for (const Attachment &attachment : waitFor(device.dao().getAllAttachments()))
        names << attachment.name();
    return sortedNames(names);
}

// The values of one field of the records of an array document, sorted.
inline QStringList fieldOfRecords(const QString &document, const char *field)
{
    QStringList values;
    const std::optional<OrderedJson> records = JsonText::parse(document);
    if (!records || !records->is_array())
        return values;
    for (const OrderedJson &record : *records)
        values << JsonText::textFormOf(record, field);
    return sortedNames(values);
}

// Two devices push at the same moment: both read the service's documents before either posts
// (the first one's post waits until the second has pushed). False when either does not come
// to rest.
inline bool pushAtTheSameMoment(RestartableSyncDevice &first, RestartableSyncDevice &second)
{
    HoldableSyncApi &posts = *first.parts().posts;
    posts.hold();
    first.parts().timers.advance(SyncEngine::kPushDebounceMs);
    const bool firstRead = spinUntil([&posts] { return posts.heldPosts() > 0; });
    second.parts().timers.advance(SyncEngine::kPushDebounceMs);
    const bool secondDone = second.settle();
    // The change signal of the second's post reaches the first before it goes on.
    const bool signalled = first.readSignals();
    posts.release();
    return firstRead && secondDone && signalled && first.settle();
}

// Every device settled, every change signal that arrived taken, then one pass of each, in
// rounds until a round leaves the account's documents on the service as they were. False
// when they do not come to rest.
inline bool bringToRest(StandInService &service, const QString &user,
                        std::initializer_list<RestartableSyncDevice *> devices)
{
    for (int round = 0; round < 8; ++round) {
        const QMap<QString, QString> before = service.documents(user);
        for (RestartableSyncDevice *device : devices) {
            if (!device->settle() || !device->takeSignal())
                return false;
        }
        for (RestartableSyncDevice *device : devices) {
            waitFor(device->engine().pullThenPush());
            if (!device->settle())
                return false;
        }
        if (service.documents(user) == before)
            return true;
    }
    return false;
}
