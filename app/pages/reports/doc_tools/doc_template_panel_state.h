#pragma once

#include "app_export.h"
#include "core/rules/doc_templates.h"
#include "design_system/keyed_list_model.h"
#include "pages/reports/doc_tools/stored_list_editor.h"

#include <QStringList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class ProviderContainer;

// One card of the template panel, with its texts made once per change.
struct DocTemplateCard
{
    DocTemplate item;
    // The first non-blank line of the body, trimmed, or "（空骨架）".
    QString summary;
    bool red = false;

    bool operator==(const DocTemplateCard &) const = default;
};

LEDRA_APP_EXPORT qint64 keyedListKey(const DocTemplateCard &card);

// The template panel's cards, updated in place by id.
class LEDRA_APP_EXPORT DocTemplateCardsModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, CategoryRole, SummaryRole, RedRole };

    explicit DocTemplateCardsModel(QObject *parent = nullptr) : KeyedListModel(parent), m_rows(this) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void replace(const QList<DocTemplate> &templates);
    const QList<DocTemplateCard> &cards() const { return m_rows.entries(); }

private:
    KeyedRows<DocTemplateCard> m_rows;
};

// The first non-blank line of a body, trimmed, or "（空骨架）".
LEDRA_APP_EXPORT QString docTemplateSummary(const QString &body);

// A template as QML passes it: {id, name, cat, body}.
LEDRA_APP_EXPORT QVariantMap docTemplateToMap(const DocTemplate &item);
LEDRA_APP_EXPORT DocTemplate docTemplateFromMap(const QVariantMap &map);

// The document template panel: the stored template list (the built-ins while it has not
// arrived), and the saving of an edited or deleted template. The whole list is written and
// its document pushed by key; the cards follow when the stream reports the new list.
class LEDRA_APP_EXPORT DocTemplatePanelState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(DocTemplateCardsModel *cards READ cards CONSTANT)
    Q_PROPERTY(QString countText READ countText NOTIFY listChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY listChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY listChanged)

public:
    static inline const QString kDocumentKey = QStringLiteral("doc_templates");

    explicit DocTemplatePanelState(QObject *parent = nullptr);
    ~DocTemplatePanelState() override;

    void attach(ProviderContainer &providers);
    ProviderContainer *providers() const { return m_providers; }

    DocTemplateCardsModel *cards() { return &m_cards; }
    QString countText() const;
    bool empty() const { return m_cards.rowCount() == 0; }
    bool ready() const;
    // The list shown (for the edit sheet's duplicate check).
    QList<DocTemplate> shown() const;

    Q_INVOKABLE QVariantMap templateAt(int row) const;
    // Replaces the template of the same id in place, or appends it; saves the whole list.
    Q_INVOKABLE void saveTemplate(const QVariantMap &docTemplate);
    // Deletes the template with the id from the stored list as it is when the delete runs;
    // `name` is the one the user confirmed, for the toast.
    Q_INVOKABLE void removeTemplate(const QString &id, const QString &name = QString());
    // The delete dialog's text.
    Q_INVOKABLE QString removeQuestion(int row) const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void listChanged();
    void toast(const QString &message, const QString &icon);

private:
    void refresh();
    void edit(StoredListEditor<DocTemplate>::Edit change, const QString &doneMessage);

    QPointer<ProviderContainer> m_providers;
    DocTemplateCardsModel m_cards;
    std::unique_ptr<StoredListEditor<DocTemplate>> m_editor;
};

// The template edit sheet: name, category and body, checked against the list shown when
// saved. The form is dirty when any of the three differs from how it opened.
class LEDRA_APP_EXPORT DocTemplateEditState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DocTemplatePanelState *panel READ panel WRITE setPanel NOTIFY formChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY formChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY formChanged)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY formChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY formChanged)
    Q_PROPERTY(QStringList categories READ categories CONSTANT)
    Q_PROPERTY(bool dirty READ dirty NOTIFY formChanged)
    Q_PROPERTY(bool redHead READ redHead NOTIFY formChanged)

public:
    explicit DocTemplateEditState(QObject *parent = nullptr) : QObject(parent) {}

    DocTemplatePanelState *panel() const { return m_panel; }
    void setPanel(DocTemplatePanelState *panel);
    bool editing() const { return m_id.has_value(); }
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString body() const { return m_body; }
    void setBody(const QString &body);
    QString category() const { return m_cat; }
    void setCategory(const QString &category);
    static QStringList categories();
    bool dirty() const { return snapshot() != m_initial; }
    bool redHead() const { return m_cat == QStringLiteral("红头文件"); }

    // Starts on a template ({id, name, cat, body}), or on a new one for an empty map.
    Q_INVOKABLE void open(const QVariantMap &docTemplate);
    // The template to save ({id, name, cat, body}), or an empty map after a refusal (toasted).
    Q_INVOKABLE QVariantMap save();

    // For the duplicate check when no panel is set.
    void setExisting(const QList<DocTemplate> &existing) { m_existing = existing; }

signals:
    void formChanged();
    void toast(const QString &message, const QString &icon);

private:
    QString snapshot() const;

    QPointer<DocTemplatePanelState> m_panel;
    QList<DocTemplate> m_existing;
    std::optional<QString> m_id;
    QString m_name;
    QString m_body;
    QString m_cat;
    QString m_initial;
};
