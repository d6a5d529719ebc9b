#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// The live values of the settings group pages: the phone row of the account page, the sync
// row of the data page, and the theme, duty, duty roster and accent rows of the general page;
// and the writes behind those rows. Follows the sign-in state, the sync status, the theme
// mode, the accent and the duty roster as they change.
class LEDRA_APP_EXPORT SettingsGroupState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool guest READ guest NOTIFY changed)
    Q_PROPERTY(bool phoneBound READ phoneBound NOTIFY changed)
    Q_PROPERTY(QString phoneRowTitle READ phoneRowTitle NOTIFY changed)
    Q_PROPERTY(QString phoneRowValue READ phoneRowValue NOTIFY changed)
    Q_PROPERTY(QString syncValue READ syncValue NOTIFY changed)
    // "warning" (offline), "neutral" (idle) or "success" (any other phase).
    Q_PROPERTY(QString syncTone READ syncTone NOTIFY changed)
    Q_PROPERTY(QString themeValue READ themeValue NOTIFY changed)
    Q_PROPERTY(QString accentName READ accentName NOTIFY changed)
    Q_PROPERTY(QString accentLabel READ accentLabel NOTIFY changed)
    Q_PROPERTY(bool dutyEnabled READ dutyEnabled NOTIFY changed)
    Q_PROPERTY(QString dutyValue READ dutyValue NOTIFY changed)
    // "未配置 · 去设置" before the roster has members, else "N 人轮班".
    Q_PROPERTY(QString dutyRosterValue READ dutyRosterValue NOTIFY changed)

public:
    static inline const QString kDutyKey = QStringLiteral("calendar_duty_enabled");

    explicit SettingsGroupState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    // The first three characters, "****" and the characters from the eighth on; a short
    // number gives what it has.
    static QString maskPhone(const QString &phone);
    // "浅色", "深色" or "跟随系统".
    static QString themeLabel(const QString &modeName);

    bool guest() const;
    bool phoneBound() const;
    QString phoneRowTitle() const;
    QString phoneRowValue() const;
    QString syncValue() const;
    QString syncTone() const;
    QString themeValue() const;
    QString accentName() const;
    QString accentLabel() const;
    bool dutyEnabled() const;
    QString dutyValue() const;
    QString dutyRosterValue() const;

    // light -> dark -> system -> light, stored at once.
    Q_INVOKABLE void toggleTheme();
    // Makes the preset current and stores it (also when it already is).
    Q_INVOKABLE void chooseAccent(const QString &name);
    // Stores the duty switch and says so in a toast.
    Q_INVOKABLE void setDutyEnabled(bool enabled);
    // Opens the duty roster page.
    Q_INVOKABLE void openDutyRoster();

signals:
    void changed();
    void toast(const QString &message, const QString &icon);

private:
    QPointer<ProviderContainer> m_providers;
};
