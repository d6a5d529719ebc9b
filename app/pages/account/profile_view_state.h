#pragma once

#include "app_export.h"
#include "pages/account/work_record_list_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "providers/provider_container.h"

// What the personal dossier page shows of the stored resume: whether there is anything to
// show, the filled cells of the basic information (label and value, in their fixed order),
// the biography and the work history in stored order. Read when the container is set and
// again by reload() (after the editor closes).
class LEDRA_APP_EXPORT ProfileViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ProviderContainer *container READ container WRITE setContainer NOTIFY containerChanged)
    // No resume stored, or one with nothing in it.
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    // [{label, value}] of the non-blank basic fields.
    Q_PROPERTY(QVariantList infoCells READ infoCells NOTIFY changed)
    Q_PROPERTY(QString bio READ bio NOTIFY changed)
    Q_PROPERTY(bool hasBio READ hasBio NOTIFY changed)
    Q_PROPERTY(WorkRecordListModel *works READ works CONSTANT)

public:
    explicit ProfileViewState(QObject *parent = nullptr);

    ProviderContainer *container() const { return m_container; }
    void setContainer(ProviderContainer *container);

    bool empty() const { return m_empty; }
    QVariantList infoCells() const { return m_infoCells; }
    QString bio() const { return m_bio; }
    bool hasBio() const { return !m_bio.trimmed().isEmpty(); }
    WorkRecordListModel *works() { return &m_works; }

    Q_INVOKABLE void reload();

    // The cells of the filled basic fields.
    static QVariantList infoCellsOf(const ProfileResume &resume);

signals:
    void containerChanged();
    void changed();

private:
    ProviderContainer *m_container = nullptr;
    bool m_empty = true;
    QVariantList m_infoCells;
    QString m_bio;
    WorkRecordListModel m_works;
};
