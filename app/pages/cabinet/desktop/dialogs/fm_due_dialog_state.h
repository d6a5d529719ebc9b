#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// The due dialog of a cabinet file ("设置办理期限"): the file's current due date and its
// source, the three quick choices of now, and the pending day (local midnight of the file's
// due date, or of today without one), which the chips and the date picker change.
class LEDRA_APP_EXPORT FmDueDialogState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(double fileId READ fileId NOTIFY changed)
    Q_PROPERTY(QString fileLine READ fileLine NOTIFY changed)
    Q_PROPERTY(QString currentLine READ currentLine NOTIFY changed)
    Q_PROPERTY(bool hasDue READ hasDue NOTIFY changed)
    // {label, text}: "明天（2026-03-15）" ...
    Q_PROPERTY(QVariantList quickOptions READ quickOptions NOTIFY changed)
    Q_PROPERTY(QDateTime pending READ pending NOTIFY changed)
    // The "now" read at the start (today in the date picker).
    Q_PROPERTY(QDateTime now READ now NOTIFY changed)
    Q_PROPERTY(QString pendingText READ pendingText NOTIFY changed)

public:
    explicit FmDueDialogState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    double fileId() const { return double(m_fileId); }
    QString fileLine() const { return QStringLiteral("文件：") + m_name; }
    QString currentLine() const;
    bool hasDue() const { return m_due.isValid(); }
    QVariantList quickOptions() const;
    QDateTime pending() const { return m_pending; }
    QDateTime now() const { return m_now; }
    QString pendingText() const;

    // Starts the dialog for the file as it is stored now; reads now once.
    Q_INVOKABLE void start(double fileId);
    Q_INVOKABLE void pickQuick(int index);
    // A day from the date picker; its local midnight becomes the pending day.
    Q_INVOKABLE void pickDay(const QDateTime &day);

signals:
    void changed();

private:
    QPointer<ProviderContainer> m_providers;
    qint64 m_fileId = -1;
    QString m_name;
    QDateTime m_due;
    QString m_dueSource;
    QDateTime m_now;
    QDateTime m_pending;
};
