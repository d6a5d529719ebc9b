#include "platform/desktop_color_scheme.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
// The number inside a value that may come wrapped in variants (Read wraps it twice).
std::optional<uint> schemeNumber(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint number = value.toUInt(&ok);
    return ok ? std::optional<uint>(number) : std::nullopt;
}

QDBusMessage settingQuestion(const QString &method)
{
    QDBusMessage question = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettings, method);
    question << kAppearance << kColorScheme;
    return question;
}

// The value in an answer of the portal's settings, or nothing for an error.
std::optional<uint> answeredValue(const QDBusMessage &answer)
{
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return std::nullopt;
    return schemeNumber(answer.arguments().constFirst());
}

bool isUnknownMethod(const QDBusMessage &answer)
{
    return QDBusError(answer).type() == QDBusError::UnknownMethod;
}

}  // namespace

DesktopColorScheme::DesktopColorScheme(const QDBusConnection &bus, const QString &gtkTheme, QObject *parent)
    : QObject(parent), m_bus(bus), m_gtkTheme(gtkTheme)
{
    if (!m_bus.isConnected())
        return;
    // QtDBus finds the slot's parameter types by name, and QDBusVariant has a name only once
    // it is registered.
    qRegisterMetaType<QDBusVariant>();
    m_bus.connect(kPortalService, kPortalPath, kSettings, QStringLiteral("SettingChanged"), this,
                  SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    auto *watcher = new QDBusServiceWatcher(
        kPortalService, m_bus, QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration,
        this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { askPortal(QStringLiteral("ReadOne")); });
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { setPortalValue(std::nullopt); });
    // Asked without waiting: the program makes this at its start, long before the window shows
    // a look that depends on it, so a running portal has answered by then, and one that hangs
    // holds nothing. A portal that is not running is started by the question (D-Bus
    // activation), as a desktop session starts it for the first program that needs it.
    askPortal(QStringLiteral("ReadOne"));
}

DesktopColorScheme *DesktopColorScheme::ofSession(QObject *parent)
{
    return new DesktopColorScheme(QDBusConnection::sessionBus(), qEnvironmentVariable("GTK_THEME"), parent);
}

std::optional<bool> DesktopColorScheme::prefersDark() const
{
    if (const std::optional<bool> portal = fromPortalValue(m_portalValue))
        return portal;
    if (const std::optional<bool> named = fromGtkTheme(m_gtkTheme))
        return named;
    // The portal answered without a preference: the desktop's default look, which is light.
    if (m_portalValue)
        return false;
    return std::nullopt;
}

std::optional<bool> DesktopColorScheme::fromPortalValue(std::optional<uint> value)
{
    if (value == 1u)
        return true;
    if (value == 2u)
        return false;
    return std::nullopt;
}

std::optional<bool> DesktopColorScheme::fromGtkTheme(const QString &gtkTheme)
{
    const QString theme = gtkTheme.trimmed();
    if (theme.isEmpty())
        return std::nullopt;
    return theme.endsWith(QStringLiteral(":dark"), Qt::CaseInsensitive);
}

void DesktopColorScheme::askPortal(const QString &method)
{
    const int changesBefore = m_changesSeen;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(settingQuestion(method)), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method, changesBefore](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusMessage answer = call->reply();
                if (isUnknownMethod(answer) && method == QLatin1String("ReadOne")) {
                    askPortal(QStringLiteral("Read"));
                    return;
                }
                // A change the portal announced meanwhile is newer than this answer.
                if (m_changesSeen != changesBefore)
                    return;
                if (const std::optional<uint> value = answeredValue(answer))
                    setPortalValue(value);
            });
}

void DesktopColorScheme::setPortalValue(std::optional<uint> value)
{
    if (value == m_portalValue)
        return;
    m_portalValue = value;
    emit changed();
}

void DesktopColorScheme::onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group != kAppearance || key != kColorScheme)
        return;
    ++m_changesSeen;
    // A value the program cannot read counts as no preference: the portal still runs.
    setPortalValue(schemeNumber(value.variant()).value_or(0));
}
