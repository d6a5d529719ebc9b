#include "pages/records/record_sheets.h"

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
    if (!m_engine || !from || !from->window())
        return nullptr;
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/records/") + file));
    auto *sheet = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!sheet) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(sheet, QQmlEngine::CppOwnership);
    QQuickItem *host = from->window()->contentItem();
    sheet->setParentItem(host);
    sheet->setSize(host->size());
    // The sheet follows the window's size while it is open.
    QObject::connect(host, &QQuickItem::widthChanged, sheet, [sheet, host] { sheet->setWidth(host->width()); });
    QObject::connect(host, &QQuickItem::heightChanged, sheet, [sheet, host] { sheet->setHeight(host->height()); });
    QObject::connect(sheet, SIGNAL(closed()), sheet, SLOT(deleteLater()));
    return sheet;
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
