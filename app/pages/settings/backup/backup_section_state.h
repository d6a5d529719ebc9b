#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "pages/settings/backup/backup_screen_services.h"
class ProviderContainer;

// The backup section's export: writes the whole local data to one archive, asks where to
// save it, and reports the outcome as a toast. One export at a time.
class LEDRA_APP_EXPORT BackupSectionState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(BackupScreenServices *services READ services WRITE setServices NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // "全量备份 · 单文件", or "正在导出…" and how far it has got.
    Q_PROPERTY(QString exportValue READ exportValue NOTIFY changed)
    // 0 to 1 while exporting.
    Q_PROPERTY(double progress READ progress NOTIFY changed)

public:
    explicit BackupSectionState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    BackupScreenServices *services() const { return m_services; }
    void setServices(BackupScreenServices *services);

    bool busy() const { return m_busy; }
    QString exportValue() const;
    double progress() const { return m_progress; }

    // "导出数据": ignored while an export runs.
    Q_INVOKABLE void exportData();

signals:
    void changed();
    void toast(const QString &message, const QString &icon);

private:
    void finish();

    QPointer<ProviderContainer> m_providers;
    QPointer<BackupScreenServices> m_services;
    bool m_busy = false;
    double m_progress = 0;
};
