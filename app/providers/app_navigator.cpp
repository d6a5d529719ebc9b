#include "providers/app_navigator.h"

#include "core/models/enums.h"
#include "design_system/window_layers.h"

#include <QQuickItem>

#include <QtDebug>

QUrl pageUrl(const QString &file)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Ledra/pages/") + file);
}

namespace {

qint64 idArgument(const QVariant &argument)
{
    switch (argument.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return argument.toLongLong();
    case QMetaType::Double: {
        const double value = argument.toDouble();
        return value == static_cast<double>(static_cast<qint64>(value)) ? static_cast<qint64>(value) : 0;
    }
    default:
        return 0;
    }
}

}  // namespace

RouteTarget homeShellRoute(int initialTab)
{
    return {pageUrl(QStringLiteral("shell/home/HomeShell.qml")), {{QStringLiteral("initialTab"), initialTab}}};
}

RouteTarget loginRoute()
{
    return {pageUrl(QStringLiteral("account/LoginPage.qml")), {}};
}

std::optional<RouteTarget> resolveRoute(const QString &name, const QVariant &argument)
{
    if (name == QStringLiteral("/"))
        return RouteTarget{pageUrl(QStringLiteral("shell/boot/AuthGate.qml")), {}};
    if (name == QStringLiteral("/login"))
        return loginRoute();
    if (name == QStringLiteral("/tasks"))
        return homeShellRoute(0);
    if (name == QStringLiteral("/calendar"))
        return homeShellRoute(2);
    if (name == QStringLiteral("/profile"))
        return homeShellRoute(4);
    if (name == QStringLiteral("/profile-view"))
        return RouteTarget{pageUrl(QStringLiteral("account/ProfileViewPage.qml")), {}};
    if (name == QStringLiteral("/profile-edit"))
        return RouteTarget{pageUrl(QStringLiteral("account/ProfileEditPage.qml")), {}};
    if (name == QStringLiteral("/task-detail"))
        return RouteTarget{pageUrl(QStringLiteral("tasks/detail/TaskDetailPage.qml")),
                           {{QStringLiteral("taskId"), idArgument(argument)}}};
    if (name == QStringLiteral("/module")) {
        if (argument.typeId() != QMetaType::QString)
            return std::nullopt;
        const std::optional<WorkModule> module = enumFromName<WorkModule>(argument.toString());
        if (!module)
            return std::nullopt;
        return RouteTarget{pageUrl(QStringLiteral("records/modules/ModuleListPage.qml")),
                           {{QStringLiteral("module"), nameOf(*module)}}};
    }
    if (name == QStringLiteral("/module-detail"))
        return RouteTarget{pageUrl(QStringLiteral("records/modules/ModuleDetailPage.qml")),
                           {{QStringLiteral("moduleItemId"), idArgument(argument)}}};
    if (name == QStringLiteral("/attachment-preview"))
        return RouteTarget{pageUrl(QStringLiteral("tasks/attachments/AttachmentPreviewPage.qml")),
                           {{QStringLiteral("attachmentId"), idArgument(argument)}}};
    if (name == QStringLiteral("/weekly"))
        return RouteTarget{pageUrl(QStringLiteral("reports/weekly/WeeklyPage.qml")), {}};
    if (name == QStringLiteral("/settings"))
        return RouteTarget{pageUrl(QStringLiteral("settings/SettingsPage.qml")), {}};
    if (name == QStringLiteral("/changelog"))
        return RouteTarget{pageUrl(QStringLiteral("settings/update/ChangelogPage.qml")), {}};
    if (name == QStringLiteral("/duty-roster"))
        return RouteTarget{pageUrl(QStringLiteral("calendar/duty/DutyRosterPage.qml")), {}};
    if (name == QStringLiteral("/stats"))
        return RouteTarget{pageUrl(QStringLiteral("calendar/stats/StatsPage.qml")), {{QStringLiteral("pushed"), true}}};
    if (name == QStringLiteral("/knowledge"))
        return RouteTarget{pageUrl(QStringLiteral("reports/knowledge/KnowledgePage.qml")), {}};
    if (name == QStringLiteral("/recycle-bin"))
        return RouteTarget{pageUrl(QStringLiteral("tasks/bin/RecycleBinPage.qml")), {}};
    if (name == QStringLiteral("/share-in"))
        return RouteTarget{pageUrl(QStringLiteral("tasks/share/ShareInPage.qml")), {}};
    if (name == QStringLiteral("/cabinet"))
        return RouteTarget{pageUrl(QStringLiteral("cabinet/phone/CabinetPage.qml")), {}};
    return std::nullopt;
}

namespace {

std::optional<RouteTarget> resolveOrLog(const QString &name, const QVariant &argument)
{
    std::optional<RouteTarget> target = resolveRoute(name, argument);
    if (!target)
        qInfo("No page for the route %s", qPrintable(name));
    return target;
}

}  // namespace

bool AppNavigator::push(const QString &name, const QVariant &argument)
{
    const std::optional<RouteTarget> target = resolveOrLog(name, argument);
    if (target) {
        WindowLayers::pagePushed();
        emit pushRequested(target->page, target->properties);
    }
    return target.has_value();
}

bool AppNavigator::replaceAll(const QString &name, const QVariant &argument)
{
    const std::optional<RouteTarget> target = resolveOrLog(name, argument);
    if (target) {
        WindowLayers::pagesReplaced();
        emit replaceAllRequested(target->page, target->properties);
    }
    return target.has_value();
}

void AppNavigator::pushPage(const QUrl &page, const QVariantMap &properties)
{
    WindowLayers::pagePushed();
    emit pushRequested(page, properties);
}

void AppNavigator::pop()
{
    WindowLayers::pagePopped();
    emit popRequested();
}

bool AppNavigator::back()
{
    auto *root = qobject_cast<QQuickItem *>(m_overlayParent);
    if (WindowLayers::anyOpen(root))
        return false;
    pop();
    return true;
}

bool AppNavigator::backFrom(QObject *page)
{
    if (!page)
        return back();
    if (WindowLayers::anyOpen(qobject_cast<QQuickItem *>(m_overlayParent)))
        return false;
    const int index = page->metaObject()->indexOfMethod("requestBack()");
    if (index < 0) {
        pop();
        return true;
    }
    page->metaObject()->method(index).invoke(page, Qt::DirectConnection);
    return true;
}

QUrl AppNavigator::gatePage(bool signedIn) const
{
    return signedIn ? homeShellRoute(0).page : loginRoute().page;
}

QVariantMap AppNavigator::gateProperties(bool signedIn) const
{
    return signedIn ? homeShellRoute(0).properties : loginRoute().properties;
}

void AppNavigator::setOverlayParent(QObject *item)
{
    if (item == m_overlayParent)
        return;
    m_overlayParent = item;
    emit overlayParentChanged();
}
