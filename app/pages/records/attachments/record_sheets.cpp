#include "pages/records/attachments/record_sheets.h"

#include "design_system/window_sheet.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

RecordSheets::RecordSheets(QQmlEngine *engine, QObject *parent) : QObject(parent), m_engine(engine) {}

RecordSheets::~RecordSheets() = default;

RecordSheets *RecordSheets::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return new RecordSheets(qmlEngine);
}

QQuickItem *RecordSheets::showSheet(QQuickItem *from, const QString &file, const QVariantMap &properties)
{
    return showWindowSheet(m_engine, from, QStringLiteral("pages/records/attachments/") + file, properties);
}

QQuickItem *RecordSheets::showRecordSheet(QQuickItem *from, const QVariantMap &options)
{
    const double moduleItemId = options.value(QStringLiteral("moduleItemId")).toDouble();
    return showSheet(from, QStringLiteral("RecordSheet.qml"),
                     {{QStringLiteral("moduleItemId"), moduleItemId > 0 ? moduleItemId : 0.0}});
}

QQuickItem *RecordSheets::showRecordingPlayerSheet(QQuickItem *from, const QString &name, const QString &path)
{
    return showSheet(from, QStringLiteral("RecordingPlayerSheet.qml"),
                     {{QStringLiteral("name"), name}, {QStringLiteral("path"), path}});
}

QQuickItem *RecordSheets::showStagedPhotoPreview(QQuickItem *from, const QVariantMap &row)
{
    return showSheet(from, QStringLiteral("OutdoorStagedPhotoPreview.qml"),
                     {{QStringLiteral("name"), row.value(QStringLiteral("name")).toString()},
                      {QStringLiteral("isImage"), row.value(QStringLiteral("isImage")).toBool()},
                      {QStringLiteral("imageUrl"), row.value(QStringLiteral("imageUrl")).toString()}});
}
