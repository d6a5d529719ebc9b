#pragma once

#include "app_export.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class ProviderContainer;

// The selected tab (0 to 4) of the mobile home shell: one value for the whole application,
// owned by the provider container, so every home shell on the navigation stack shows the
// same tab. Not stored.
class LEDRA_APP_EXPORT TabIndexNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY changed)
public:
    using QObject::QObject;

    // The container's notifier, made on first use.
    static TabIndexNotifier &of(ProviderContainer &providers);

    int index() const { return m_index; }
    // Values outside 0..4 are ignored.
    void setIndex(int index);

signals:
    void changed();

private:
    int m_index = 0;
};

// The home shell's state: the shared tab index, and the count of files shared into the
// application for the banner. Made in QML, it attaches itself to the engine's container;
// without one the tab index is the shell's own.
class LEDRA_APP_EXPORT HomeShellState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(int tabIndex READ tabIndex WRITE setTabIndex NOTIFY tabIndexChanged)
    Q_PROPERTY(int sharedFileCount READ sharedFileCount WRITE setSharedFileCount NOTIFY sharedFileCountChanged)

public:
    explicit HomeShellState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    int tabIndex() const;
    void setTabIndex(int index);
    int sharedFileCount() const { return m_sharedFileCount; }
    void setSharedFileCount(int count);

signals:
    void tabIndexChanged();
    void sharedFileCountChanged();

private:
    TabIndexNotifier m_ownIndex;
    TabIndexNotifier *m_index = &m_ownIndex;
    int m_sharedFileCount = 0;
};
