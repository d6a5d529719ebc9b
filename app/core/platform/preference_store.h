#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The device-local key-value preferences: one JSON object in one file, rewritten
// atomically on every change. A file that cannot be read as a JSON object is kept aside
// as "<name>.damaged-<time>" and the store starts empty, so a damaged file never stops
// the program. A file that exists but cannot be read at all (no permission, a folder in its
// place) is never replaced: values set meanwhile stay in memory, every write fails with
// lastError() until the file can be read again, and the first write after that merges them
// into what the file holds. Used from the UI thread only.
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

    // Why the last write failed, ready to show; empty after a write that succeeded.
    QString lastError() const { return m_error; }

private:
    enum class FileState { absent, read, keptAside, unreadable };

    bool put(const QString &key, const QJsonValue &value);
    bool save();
    void load();
    // Reads the file into values; on unreadable, error says why.
    FileState readFile(QJsonObject *values, QString *error) const;
    // Takes the file back once it can be read: its values, then the changes made meanwhile.
    bool recover();

    QString m_path;
    QJsonObject m_values;
    QString m_error;
    // The file exists but could not be read; it must not be replaced.
    bool m_unreadable = false;
    // Changes made while the file could not be read.
    QSet<QString> m_removedMeanwhile;
    bool m_clearedMeanwhile = false;
};
