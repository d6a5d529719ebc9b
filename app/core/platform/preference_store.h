#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The device-local key-value preferences: one JSON object in one file, rewritten
// atomically on every change. A file that cannot be read as a JSON object is kept aside
// as "<name>.damaged-<time>" and the store starts empty, so a damaged file never stops
// the program. Used from the UI thread only.
class PreferenceStore
{
public:
    // The store in the support folder ("prefs.json").
    static PreferenceStore openDefault();
    explicit PreferenceStore(QString filePath);

    QString filePath() const { return m_path; }

    bool contains(const QString &key) const { return m_values.contains(key); }
    QStringList keys() const { return m_values.keys(); }

    // Each getter gives nothing when the key is absent or holds another type.
    std::optional<QString> getString(const QString &key) const;
    std::optional<qint64> getInt(const QString &key) const;
    std::optional<double> getDouble(const QString &key) const;
    std::optional<bool> getBool(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;

    // Each setter writes the file and returns false when it could not be written; the
    // value stays in memory either way.
    bool setString(const QString &key, const QString &value);
    bool setInt(const QString &key, qint64 value);
    bool setDouble(const QString &key, double value);
    bool setBool(const QString &key, bool value);
    bool setStringList(const QString &key, const QStringList &value);
    bool remove(const QString &key);
    bool clear();

private:
    bool put(const QString &key, const QJsonValue &value);
    bool save() const;
    void load();

    QString m_path;
    QJsonObject m_values;
};
