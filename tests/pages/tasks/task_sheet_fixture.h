#pragma once

#include "app/find_item.h"
#include "core/db/app_database.h"
#include "core/db/task_dao.h"
#include "core/attachments/attachment_upload_service.h"
#include "core/devices/external_attachment_importer.h"
#include "core/custom_fields/task_fields_cache.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"
#include "pages/tasks/categories/category_rules_notifier.h"
#include "providers/task_sheet_services.h"
#include "providers/dao_adapters.h"
#include "providers/provider_value.h"
#include "support/wait_for.h"
#include "support/fake_device_services.h"
#include "support/temp_home.h"

#include <QBuffer>
#include <QImage>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// Records the rows offered for upload.
class RecordingUpload final : public AttachmentUploadService
{
public:
    QList<qint64> offered;
    QFuture<void> onAttachmentSaved(const Attachment &row) override
    {
        offered.append(row.id());
        return readyFuture();
    }
};

// A small real JPEG, as a picked photo.
inline QByteArray jpegBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// A database in a temporary home, the services of the task sheets over it, and a window
// with the real QML sheets on one engine. Toasts are recorded.
class TaskSheetScene
{
public:
    explicit TaskSheetScene(int width = 1280, int height = 900, bool dark = false)
    {
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        Theme::of(&m_engine)->setDark(dark);
        services = std::make_unique<TaskSheetServices>(TaskSheetServices::Parts{
            .db = db,
            .rules = rules,
            .fieldsCache = fieldsCache,
            .importer = importer,
            .upload = upload,
            .camera = camera,
            .files = files,
            .clock = clock,
            .externalInput = nullptr,
            .toast = [this](const QString &message, const QString &) { toasts.append(message); },
            .requestKvPush = [this](const QString &key) { pushes.append(key); },
            .dayChanges = &dayChanges});
        m_window.resize(width, height);
        m_window.show();
    }

    ~TaskSheetScene()
    {
        delete m_item;
        drainEvents();
    }

    // Makes a QML file of the module (a path under Ledra/) over the whole window.
    QQuickItem *load(const QString &file, const QVariantMap &properties)
    {
        QVariantMap all = properties;
        all.insert(QStringLiteral("services"), QVariant::fromValue(services.get()));
        QQmlComponent component(&m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/") + file));
        m_item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(all));
        if (!m_item) {
            qWarning("%s", qPrintable(component.errorString()));
            return nullptr;
        }
        m_item->setParentItem(m_window.contentItem());
        m_item->setSize(m_window.size());
        if (!QTest::qWaitForWindowExposed(&m_window))
            return nullptr;
        return m_item;
    }

    QQuickItem *item(const QString &name) const { return findShownItem(m_item, name); }

    void click(const QString &name)
    {
        // Lets the scene lay itself out (polish runs with the next frame) before it is measured.
        QTest::qWait(30);
        QQuickItem *target = item(name);
        QVERIFY2(target, qPrintable(name));
        scrollIntoView(target);
        QTest::qWait(30);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    // Focuses the text input of a FormTextField and types into it.
    void type(const QString &field, const QString &text)
    {
        QQuickItem *editor = findShownItem(item(field), QStringLiteral("formTextEditor"));
        QVERIFY2(editor, qPrintable(field));
        editor->forceActiveFocus();
        // Typed as committed input, as an input method hands in Chinese text.
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(editor, &event);
    }

    QQuickWindow &window() { return m_window; }

    // Scrolls the flickables around the item so that it is on screen.
    static void scrollIntoView(QQuickItem *target)
    {
        for (QQuickItem *up = target->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable"))
                continue;
            QQuickItem *content = up->property("contentItem").value<QQuickItem *>();
            const qreal y = target->mapToItem(content, QPointF(0, 0)).y();
            const qreal maxY = std::max<qreal>(0, up->property("contentHeight").toReal() - up->height());
            up->setProperty("contentY", std::clamp<qreal>(y - up->height() / 2, 0, maxY));
        }
    }

    TempHome home;
    FixedClock clock{QDateTime(QDate(2026, 3, 1), QTime(23, 30))};
    // Stands for "today" moving on: a test moves the clock and says so here.
    ProviderNotifier dayChanges;
    AppDatabase db{std::make_unique<DatabaseExecutor>(home.filePath(QStringLiteral("sheet.sqlite3"))), clock};
    CategoryRulesNotifier rules{db};
    TaskFieldsCacheNotifier fieldsCache;
    TaskDaoAttachmentRows rows{db};
    RecordingUpload upload;
    ExternalAttachmentImporter importer{rows, upload};
    FakeImagePicker camera;
    FakeFileOpenPicker files;
    std::unique_ptr<TaskSheetServices> services;
    QStringList toasts;
    QStringList pushes;

private:
    QQmlEngine m_engine;
    QQuickWindow m_window;
    QQuickItem *m_item = nullptr;
};
