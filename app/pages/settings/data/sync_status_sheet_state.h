#pragma once

#include "app_export.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ProviderContainer;

// The sync status sheet "多端同步": the account, the last push, the real-time channel and the
// upload queue, and the manual sync. The phase, account and upload rows follow their sources
// live; the last push and the channel are read when the sheet opens and after each sync.
class LEDRA_APP_EXPORT SyncStatusSheetState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Signed in and not a guest.
    Q_PROPERTY(bool accountMode READ accountMode NOTIFY changed)
    Q_PROPERTY(QString phaseText READ phaseText NOTIFY changed)
    // "warning", "neutral", "accent", "success".
    Q_PROPERTY(QString phaseTone READ phaseTone NOTIFY changed)
    // The shells' badge text of the same status ("已同步 09:05").
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)
    Q_PROPERTY(QString accountText READ accountText NOTIFY changed)
    Q_PROPERTY(QString lastPushText READ lastPushText NOTIFY changed)
    Q_PROPERTY(QString channelText READ channelText NOTIFY changed)
    Q_PROPERTY(bool channelConnected READ channelConnected NOTIFY changed)
    Q_PROPERTY(QString uploadText READ uploadText NOTIFY changed)
    Q_PROPERTY(bool uploading READ uploading NOTIFY changed)
    // 0 to 1 of the file in flight.
    Q_PROPERTY(double uploadFraction READ uploadFraction NOTIFY changed)
    // Empty unless the last pull passed records by that this version cannot read.
    Q_PROPERTY(QString skippedNotice READ skippedNotice NOTIFY changed)
    Q_PROPERTY(bool syncing READ syncing NOTIFY changed)

public:
    explicit SyncStatusSheetState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    bool accountMode() const;
    QString phaseText() const;
    QString phaseTone() const;
    QString badgeText() const;
    QString accountText() const;
    QString lastPushText() const;
    QString channelText() const;
    bool channelConnected() const { return m_channel; }
    QString uploadText() const;
    bool uploading() const;
    double uploadFraction() const;
    QString skippedNotice() const;
    bool syncing() const { return m_syncing; }

    // Reads the last push and the channel again.
    Q_INVOKABLE void refresh();
    // "立即同步": one pass, then a refresh and a toast; ignored while one runs.
    Q_INVOKABLE void syncNow();
    // "去登录，开启多端同步": signs out and shows the sign-in page.
    Q_INVOKABLE void goSignIn();

    // "尚未同步", "HH:mm" today, "M月d日 HH:mm" this year, else "yyyy-MM-dd HH:mm".
    static QString pushTimeText(const std::optional<QDateTime> &time, const QDateTime &now);

signals:
    void changed();
    void toast(const QString &message, const QString &icon);
    // The sheet closes (before the sign-in page is shown).
    void closeRequested();

private:
    QPointer<ProviderContainer> m_providers;
    std::optional<QDateTime> m_lastPush;
    bool m_channel = false;
    bool m_syncing = false;
    int m_refreshes = 0;
};
