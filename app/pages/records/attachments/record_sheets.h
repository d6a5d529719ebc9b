#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QQuickItem;

// How screens open the recording sheets and the staged-photo preview: the `RecordSheets`
// singleton of the Ledra module. Each call covers the item's window with the sheet, which
// removes itself when it closes. In QML:
//   RecordSheets.showRecordSheet(someItem)                          // a loose recording
//   RecordSheets.showRecordSheet(someItem, { moduleItemId: id })    // "录会议" of a meeting
//   RecordSheets.showRecordingPlayerSheet(someItem, name, path)
//   RecordSheets.showStagedPhotoPreview(someItem, { name, isImage, imageUrl })
// Each sheet emits closed() when it goes; the record sheet's `stored` then says whether a
// recording was stored.
class LEDRA_APP_EXPORT RecordSheets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit RecordSheets(QQmlEngine *engine, QObject *parent = nullptr);
    ~RecordSheets() override;

    static RecordSheets *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Options: moduleItemId (a number; none or 0 for a loose recording). Gives the sheet, or
    // null without a window.
    Q_INVOKABLE QQuickItem *showRecordSheet(QQuickItem *from, const QVariantMap &options = {});
    Q_INVOKABLE QQuickItem *showRecordingPlayerSheet(QQuickItem *from, const QString &name, const QString &path);
    // row: name (text), isImage (bool) and imageUrl (the local picture, or empty).
    Q_INVOKABLE QQuickItem *showStagedPhotoPreview(QQuickItem *from, const QVariantMap &row);

private:
    QQuickItem *showSheet(QQuickItem *from, const QString &file, const QVariantMap &properties);

    QPointer<QQmlEngine> m_engine;
};
