#pragma once

#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "pages/tasks/share/share_screens.h"
#include "providers/container_fixture.h"
#include "support/fake_device_services.h"

#include <QSignalSpy>

#include <utility>

// A container on a Wednesday-morning clock with the fakes that sharing reaches: a clipboard,
// a share sheet that takes everything, a save dialog.
class ShareStatesTest : public ContainerTest
{
protected:
    static QStringList messagesOf(const QSignalSpy &spy)
    {
        QStringList messages;
        for (const QList<QVariant> &call : spy)
            messages.append(call.at(0).toString());
        return messages;
    }

    qint64 addFullTask(const TasksCompanion &task) { return waitFor(db.taskDao().insertTask(task)); }

    // Moves the task into the recycle bin at `when` (the clock stands still meanwhile).
    void deleteAt(qint64 id, const QDateTime &when)
    {
        const QDateTime before = clock.now();
        clock.setNow(when);
        waitFor(db.taskDao().softDeleteTask(id));
        clock.setNow(before);
    }

    FakeClipboard clipboard;
    FakeShareSheet shareSheet;
    FakeFileSaveDialog saveDialog;
    TaskShareServices services{clipboard, shareSheet, saveDialog};
};
