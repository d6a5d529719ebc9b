#pragma once

#include "core/db/cabinet_dao.h"
#include "core/db/task_dao.h"
#include "core/devices/share_in_item.h"
#include "core/devices/share_in_store.h"
#include "support/screen_scene.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

// Wednesday 15 May 2024, 10:00.
inline const QDateTime kCabinetNow(QDate(2024, 5, 15), QTime(10, 0));

// A window over a container on a temporary database at a fixed time, showing one cabinet
// page or view with the toast host above it; helpers that fill the cabinet and that find,
// tap, long-press and type by object name.
class CabinetScene : public ScreenScene
{
public:
    // With an origin, the container talks to the service there (the stand-in over loopback).
    CabinetScene(int width = 400, int height = 860, bool dark = false, const QString &apiOrigin = QString())
        : ScreenScene(width, height, dark, kCabinetNow)
    {
        makeContainer([&](ProviderServices &services) { services.service->apiOrigin = apiOrigin; });
        // The view draws on the page's background; a plain tone of the theme stands in for it.
        window.setColor(dark ? QColor(0x14, 0x16, 0x1B) : QColor(0xF4, 0xF2, 0xEF));
    }

    QString addFolder(const QString &name, const QString &parent = QStringLiteral("cabinet-root"))
    {
        clock.advanceMillis(1);
        return waitFor(db.cabinetDao().createFolder(name, parent));
    }

    qint64 addFile(const QString &name, int minutesAgo = 0, const std::optional<QString> &folderId = std::nullopt,
                   const QStringList &tags = {})
    {
        AttachmentsCompanion row = AttachmentsCompanion::insert(name, QStringLiteral("/nowhere/") + name);
        row.createdAt = kCabinetNow.addSecs(-60 * minutesAgo);
        row.tags = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(tags)).toJson(QJsonDocument::Compact));
        if (folderId)
            row.folderId = *folderId;
        return waitFor(db.taskDao().insertAttachment(row));
    }

    void stage(const QString &id, const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(shareInDir());
        const QString path = QDir(shareInDir()).filePath(id + QStringLiteral(".bin"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        m_staged.append(ShareInItem{id, name, path, {}, bytes.size(), 0});
        prefs.setString(kShareInItemsKey, ShareInItem::listToJson(m_staged));
    }

    // Positioners place a new sheet's rows when the window polishes: waits until the item's
    // centre lies inside the window.
    bool placed(QQuickItem *target)
    {
        return waitUntil([&] { return QRect(QPoint(0, 0), window.size()).contains(centreOf(target)); });
    }

    // Sets the text of the named field at once, as a paste would.
    void setFieldText(const QString &field, const QString &value)
    {
        QQuickItem *editor = item(field);
        QVERIFY2(editor, qPrintable(field));
        editor->setProperty("text", value);
    }

protected:
    // The cabinet's rows are clicked where they are placed, unscrolled.
    void bringIntoView(QQuickItem *target) override
    {
        if (!placed(target))
            qWarning("no item %s in the window", qPrintable(target->objectName()));
    }

private:
    QList<ShareInItem> m_staged;
};
