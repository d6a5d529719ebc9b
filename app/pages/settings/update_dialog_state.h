#pragma once

#include "app_export.h"
#include "core/update/update_manifest.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ProviderContainer;

// The new-version dialog: the manifest that the update check holds when the dialog opens
// (opening it hides the new-version highlight for the rest of the run), how a new version is
// installed on this platform, and the way to its download in the browser.
class LEDRA_APP_EXPORT UpdateDialogState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString publishedLine READ publishedLine NOTIFY changed)
    Q_PROPERTY(QStringList notes READ notes NOTIFY changed)
    Q_PROPERTY(QString installHint READ installHint NOTIFY changed)

public:
    explicit UpdateDialogState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    QString title() const;
    QString publishedLine() const;
    QStringList notes() const;
    QString installHint() const;

    // Opens this platform's download (on Windows the package, or the download page without
    // one; elsewhere the download page) in the browser; gives the message to show when the
    // browser could not be opened, else an empty text.
    Q_INVOKABLE QString openDownload();

signals:
    void changed();

private:
    QPointer<ProviderContainer> m_providers;
    std::optional<UpdateManifest> m_manifest;
};
