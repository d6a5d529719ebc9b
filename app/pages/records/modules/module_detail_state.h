#pragma once

#include "app_export.h"
#include "providers/provider_container.h"
#include "core/db/module_items_table.h"
#include "core/records/module_schema.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ProviderContainer;

// One cell of a record's field grid: the label and the value as stored ("—" when empty).
struct ModuleDetailCell
{
    QString key;
    QString label;
    QString value;
    bool operator==(const ModuleDetailCell &) const = default;
};

// One row of the grid: a wide cell alone, or a left cell with an optional right one.
struct ModuleDetailGridRow
{
    ModuleDetailCell left;
    std::optional<ModuleDetailCell> right;
    bool wide = false;
    bool operator==(const ModuleDetailGridRow &) const = default;
};

// The field grid of a record: the schema's fields in order, without the date column, the
// title and fields hidden by their show-if rule; a wide field takes a row, two narrow ones in
// a row share it, and a narrow one before a wide one (or last) leaves its right half empty.
LEDRA_APP_EXPORT QList<ModuleDetailGridRow> moduleDetailGrid(const ModuleSchema &schema, const ModuleValues &detail);

// One record of a work module as the detail page and the desktop's record sheet show it,
// following the record's stream: its header, date line and field grid, and the delete.
class LEDRA_APP_EXPORT ModuleDetailState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(double recordId READ recordIdValue WRITE setRecordIdValue NOTIFY recordIdChanged)
    // "loading", "error", "missing" or "ready".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    // "加载失败：" and the error, "记录不存在", or "".
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString module READ module NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString moduleTitle READ moduleTitle NOTIFY changed)
    // "会议详情".
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY changed)
    Q_PROPERTY(QColor moduleColor READ moduleColor NOTIFY changed)
    // "03-07 周五 09:00 · 更新于 03-06".
    Q_PROPERTY(QString dateLine READ dateLine NOTIFY changed)
    // {wide, left: {key, label, value}, right: {...} or null}.
    Q_PROPERTY(QVariantList grid READ grid NOTIFY changed)
    // "删除会议记录".
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY changed)
    Q_PROPERTY(bool deleting READ deleting NOTIFY changed)

public:
    explicit ModuleDetailState(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;
    void attach(ProviderContainer &providers);

    double recordIdValue() const { return double(m_recordId); }
    void setRecordIdValue(double id);
    QString status() const;
    QString statusText() const;
    QString module() const;
    QString title() const;
    QString moduleTitle() const;
    QString pageTitle() const;
    QColor moduleColor() const;
    QString dateLine() const;
    QVariantList grid() const;
    QString deleteTitle() const;
    bool deleting() const { return m_deleting; }
    const std::optional<ModuleItem> &record() const { return m_record; }

    // Deletes the record with its attachments and their files, after the view asked; a
    // finished delete emits deleted() and the toast "记录已删除".
    Q_INVOKABLE void deleteRecord();

signals:
    void recordIdChanged();
    void changed();
    void deleted();
    void toastRequested(const QString &message, const QString &icon);

private:
    void follow();
    void read();

    QPointer<ProviderContainer> m_providers;
    // The record's stream, held while this state shows it.
    StreamLease<std::optional<ModuleItem>> m_recordRow;
    QMetaObject::Connection m_connection;
    qint64 m_recordId = 0;
    bool m_loading = true;
    QString m_error;
    std::optional<ModuleItem> m_record;
    bool m_deleting = false;
};
