#include "platform/desktop_color_scheme.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettings = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
// A running portal answers at once; this only bounds a portal that hangs.
constexpr int kReadTimeoutMs = 1000;

// The number inside a value that may come wrapped in variants (Read wraps it twice).
std::optional<uint> schemeNumber(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    bool ok = false;
    const uint number = value.toUInt(&ok);
    return ok ? std::optional<uint>(number) : std::nullopt;
}

// One answer of the portal's settings: the value, or nothing on any error. `unknownMethod`
// (when given) tells whether the portal answered that it has no such method.
std::optional<uint> readSetting(const QDBusConnection &bus, const QString &method, bool *unknownMethod = nullptr)
{
    QDBusMessage question = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kSettings, method);
    question << kAppearance << kColorScheme;
    const QDBusMessage answer = bus.call(question, QDBus::Block, kReadTimeoutMs);
    if (unknownMethod)
        *unknownMethod = QDBusError(answer).type() == QDBusError::UnknownMethod;
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return std::nullopt;
    return schemeNumber(answer.arguments().constFirst());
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
                  SLOT(onSettingChanged(QString,QString,QDBusVariant)));
    auto *watcher = new QDBusServiceWatcher(kPortalService, m_bus,
                                            QDBusServiceWatcher::WatchForRegistration
                                                | QDBusServiceWatcher::WatchForUnregistration,
                                            this);
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this, &DesktopColorScheme::readPortal);
    connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { setPortalValue(std::nullopt); });
    readPortal();
}

DesktopColorScheme *DesktopColorScheme::ofSession(QObject *parent)
{
    return new DesktopColorScheme(QDBusConnection::sessionBus(), qEnvironmentVariable("GTK_THEME"), parent);
}

std::optional<bool> DesktopColorScheme::prefersDark() const
{
    if (const std::optional<bool> portal = fromPortalValue(m_portalValue))
        return portal;
    return fromGtkTheme(m_gtkTheme);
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

void DesktopColorScheme::readPortal()
{
    QDBusConnectionInterface *names = m_bus.interface();
    if (!names || !names->isServiceRegistered(kPortalService).value()) {
        setPortalValue(std::nullopt);
        return;
    }
    // ReadOne is the newer method; a portal before it has only Read and says so at once. A
    // portal that does not answer is not asked again: the window waits for each question.
    bool older = false;
    std::optional<uint> value = readSetting(m_bus, QStringLiteral("ReadOne"), &older);
    if (!value && older)
        value = readSetting(m_bus, QStringLiteral("Read"));
    setPortalValue(value);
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
    if (group == kAppearance && key == kColorScheme)
        setPortalValue(schemeNumber(value.variant()));
}
