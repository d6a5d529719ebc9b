#include "core/platform/preference_store.h"

#include "core/platform/app_paths.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

PreferenceStore PreferenceStore::openDefault()
{
    return PreferenceStore(AppPaths::supportDir() + QStringLiteral("/prefs.json"));
}

PreferenceStore::PreferenceStore(QString filePath) : m_path(std::move(filePath))
{
    load();
}

void PreferenceStore::load()
{
    QFile file(m_path);
    if (!file.exists())
        return;
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError && doc.isObject()) {
        m_values = doc.object();
        return;
    }
    const QString aside = m_path + QStringLiteral(".damaged-")
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    file.close();
    if (!QFile::copy(m_path, aside))
        qWarning("Preference file %s is damaged and could not be copied aside", qPrintable(m_path));
    else
        qWarning("Preference file %s is damaged; kept as %s", qPrintable(m_path), qPrintable(aside));
}

bool PreferenceStore::save() const
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(m_values).toJson(QJsonDocument::Compact));
    return file.commit();
}

bool PreferenceStore::put(const QString &key, const QJsonValue &value)
{
    m_values.insert(key, value);
    return save();
}

std::optional<QString> PreferenceStore::getString(const QString &key) const
{
    const QJsonValue v = m_values.value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<qint64> PreferenceStore::getInt(const QString &key) const
{
    const QJsonValue v = m_values.value(key);
    if (!v.isDouble())
        return std::nullopt;
    return v.toInteger(static_cast<qint64>(v.toDouble()));
}

std::optional<double> PreferenceStore::getDouble(const QString &key) const
{
    const QJsonValue v = m_values.value(key);
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

std::optional<bool> PreferenceStore::getBool(const QString &key) const
{
    const QJsonValue v = m_values.value(key);
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

std::optional<QStringList> PreferenceStore::getStringList(const QString &key) const
{
    const QJsonValue v = m_values.value(key);
    if (!v.isArray())
        return std::nullopt;
    QStringList out;
    for (const QJsonValue &item : v.toArray()) {
        if (!item.isString())
            return std::nullopt;
        out << item.toString();
    }
    return out;
}

bool PreferenceStore::setString(const QString &key, const QString &value) { return put(key, value); }
bool PreferenceStore::setInt(const QString &key, qint64 value) { return put(key, value); }
bool PreferenceStore::setDouble(const QString &key, double value) { return put(key, value); }
bool PreferenceStore::setBool(const QString &key, bool value) { return put(key, value); }

bool PreferenceStore::setStringList(const QString &key, const QStringList &value)
{
    return put(key, QJsonArray::fromStringList(value));
}

bool PreferenceStore::remove(const QString &key)
{
    m_values.remove(key);
    return save();
}

bool PreferenceStore::clear()
{
    m_values = {};
    return save();
}
