#pragma once

#include "app_export.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;
class ShareInController;

// The files that were offered to the program and not taken in (handed over by a later start
// of the program or shared in), each with its reason, for the dialog that lists them all: one
// row per file, in the order they were refused, with the roles "name" and "reason". Rows are
// added in place as new refusals arrive; "知道了" (dismiss) empties the list, and the dialog
// shows while it is not empty. Reads the share-in list's refusals, which keeps that list
// alive for the whole run.
class LEDRA_APP_EXPORT RefusedFilesState : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // "N 个文件未接收".
    Q_PROPERTY(QString title READ title NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, ReasonRole };

    explicit RefusedFilesState(QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;
    void attach(ProviderContainer &providers);

    int count() const;
    QString title() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The list has been read: it empties and the dialog goes.
    Q_INVOKABLE void dismiss();

signals:
    void countChanged();

private:
    void added();
    void cleared();

    QPointer<ShareInController> m_shareIn;
    qsizetype m_rows = 0;
};
