#pragma once

#include "app_export.h"
#include "core/update/installer_space.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class ProviderContainer;

// The installer-package space section: the update packages left in the temporary folder,
// their sizes, and deleting one or all of them. A deletion reports what it really freed: the
// sizes of the packages that are gone at the next scan, not what the last scan counted.
class LEDRA_APP_EXPORT PkgSpaceState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool scanning READ scanning NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString summaryValue READ summaryValue NOTIFY changed)
    // {name, path, partial, detail} per package, newest first.
    Q_PROPERTY(QVariantList packages READ packages NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString versionValue READ versionValue NOTIFY changed)
    Q_PROPERTY(QString cleanTitle READ cleanTitle NOTIFY changed)
    Q_PROPERTY(QString cleanValue READ cleanValue NOTIFY changed)
    Q_PROPERTY(QString cleanAllMessage READ cleanAllMessage NOTIFY changed)

public:
    explicit PkgSpaceState(QObject *parent = nullptr);
    ~PkgSpaceState() override;

    // folder: where the packages lie (the temporary folder when not given).
    void attach(ProviderContainer &providers, PkgSpaceService::FolderSource folder = {});
    void classBegin() override {}
    void componentComplete() override;

    bool scanning() const { return m_scanning; }
    bool busy() const { return m_busy; }
    QString summaryValue() const;
    QVariantList packages() const;
    bool empty() const { return !m_scan || m_scan->isEmpty(); }
    QString versionValue() const;
    QString cleanTitle() const;
    QString cleanValue() const;
    QString cleanAllMessage() const;

    Q_INVOKABLE void scan();
    // The close button of a package: deletes it without asking.
    Q_INVOKABLE void deleteOne(const QString &path);
    // After the dialog's "删除": deletes every package of the last scan.
    Q_INVOKABLE void deleteAll();

signals:
    void changed();
    void toast(const QString &message, const QString &icon);

private:
    // Deletes the packages, scans again, and reports with report(deleted, freed bytes).
    void deletePackages(const QList<InstallerPkg> &packages, std::function<void(int deleted, qint64 freed)> report);

    QPointer<ProviderContainer> m_providers;
    std::unique_ptr<PkgSpaceService> m_service;
    std::optional<PkgScanResult> m_scan;
    bool m_scanning = true;
    bool m_busy = false;
    // Scans may finish out of order (a deletion starts a new one while an older one runs):
    // only the newest one's result is shown.
    int m_scanGeneration = 0;
};
