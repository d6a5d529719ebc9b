#pragma once

#include "app_export.h"
#include "core/rules/notify_templates.h"
#include "design_system/keyed_list_model.h"
#include "pages/reports/doc_tools/stored_list_editor.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ProviderContainer;

// One row of the notify template sheet, with its texts made once per change.
struct NotifyTemplateLine
{
    NotifyTemplate item;
    QString countText;
    QString summary;

    bool operator==(const NotifyTemplateLine &) const = default;
};

LEDRA_APP_EXPORT qint64 keyedListKey(const NotifyTemplateLine &line);

// "甲、乙 等" for three or more units, "甲、乙", "甲", or "（未录单位）".
LEDRA_APP_EXPORT QString notifyUnitSummary(const QList<NotifyTemplateUnit> &units);
// {id, name, units: [{name, contact}]}.
LEDRA_APP_EXPORT QVariantMap notifyTemplateToMap(const NotifyTemplate &item);
LEDRA_APP_EXPORT NotifyTemplate notifyTemplateFromMap(const QVariantMap &map);

class LEDRA_APP_EXPORT NotifyTemplateLinesModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, CountRole, SummaryRole };

    explicit NotifyTemplateLinesModel(QObject *parent = nullptr) : KeyedListModel(parent), m_rows(this) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void replace(const QList<NotifyTemplate> &templates);
    const QList<NotifyTemplateLine> &lines() const { return m_rows.entries(); }

private:
    KeyedRows<NotifyTemplateLine> m_rows;
};

// The notify-unit template sheet: the stored templates (an empty list while they have not
// arrived), applying one, and saving an edited or deleted one. The whole list is written and
// its document pushed by key; edits made before the stored list arrived wait for it.
class LEDRA_APP_EXPORT NotifyTemplateSheetState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(NotifyTemplateLinesModel *lines READ lines CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY listChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY listChanged)

public:
    static inline const QString kDocumentKey = QStringLiteral("notify_party_templates");

    explicit NotifyTemplateSheetState(QObject *parent = nullptr);
    ~NotifyTemplateSheetState() override;

    void attach(ProviderContainer &providers);
    ProviderContainer *providers() const { return m_providers; }

    NotifyTemplateLinesModel *lines() { return &m_lines; }
    bool empty() const { return m_lines.rowCount() == 0; }
    bool ready() const { return m_editor && m_editor->ready(); }
    QList<NotifyTemplate> shown() const;

    Q_INVOKABLE QVariantMap templateAt(int row) const;
    Q_INVOKABLE void saveTemplate(const QVariantMap &notifyTemplate);
    // Deletes the template with the id from the stored list as it is when the delete runs;
    // `name` is the one the user confirmed, for the toast.
    Q_INVOKABLE void removeTemplate(const QString &id, const QString &name = QString());
    Q_INVOKABLE QString removeQuestion(int row) const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void listChanged();
    void toast(const QString &message, const QString &icon);

private:
    void refresh();
    void edit(StoredListEditor<NotifyTemplate>::Edit change, const QString &doneMessage);

    QPointer<ProviderContainer> m_providers;
    NotifyTemplateLinesModel m_lines;
    std::unique_ptr<StoredListEditor<NotifyTemplate>> m_editor;
};

// The unit rows of the notify template edit sheet (a short list the user types into).
class LEDRA_APP_EXPORT NotifyUnitRowsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { NameRole = Qt::UserRole + 1, ContactRole, KeyRole };

    struct Row
    {
        int key = 0;
        QString name;
        QString contact;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Row> &rows() const { return m_rows; }
    void reset(const QList<Row> &rows);
    void append(const Row &row);
    void remove(int row);
    // Typing: no row signal, the input shows the text already.
    void setText(int row, bool contact, const QString &text);

private:
    QList<Row> m_rows;
};

// The notify template edit sheet: the name and the unit rows, checked against the list shown
// when saved. Dirty when the trimmed name or the non-blank rows differ from how it opened.
class LEDRA_APP_EXPORT NotifyTemplateEditState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NotifyTemplateSheetState *sheet READ sheet WRITE setSheet NOTIFY formChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY formChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(NotifyUnitRowsModel *units READ units CONSTANT)
    Q_PROPERTY(bool dirty READ dirty NOTIFY formChanged)

public:
    explicit NotifyTemplateEditState(QObject *parent = nullptr) : QObject(parent) {}

    NotifyTemplateSheetState *sheet() const { return m_sheet; }
    void setSheet(NotifyTemplateSheetState *sheet);
    bool editing() const { return m_id.has_value(); }
    QString name() const { return m_name; }
    void setName(const QString &name);
    NotifyUnitRowsModel *units() { return &m_units; }
    bool dirty() const { return snapshot() != m_initial; }

    Q_INVOKABLE void open(const QVariantMap &notifyTemplate);
    Q_INVOKABLE void addUnitRow();
    Q_INVOKABLE void removeUnitRow(int row);
    Q_INVOKABLE void setUnitName(int row, const QString &text);
    Q_INVOKABLE void setUnitContact(int row, const QString &text);
    // The template to save, or an empty map after a refusal (toasted).
    Q_INVOKABLE QVariantMap save();

    void setExisting(const QList<NotifyTemplate> &existing) { m_existing = existing; }

signals:
    void formChanged();
    void toast(const QString &message, const QString &icon);

private:
    QString snapshot() const;

    QPointer<NotifyTemplateSheetState> m_sheet;
    QList<NotifyTemplate> m_existing;
    std::optional<QString> m_id;
    QString m_name;
    NotifyUnitRowsModel m_units;
    int m_nextKey = 1;
    QString m_initial;
};
