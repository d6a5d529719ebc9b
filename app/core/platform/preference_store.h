#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// The device-local key-value preferences: one JSON object in one file, rewritten
// atomically on every change. A file that cannot be read as a JSON object is kept aside
// as "<name>.damaged-<time>" and the store starts empty, so a damaged file never stops
// the program. A file that exists but cannot be read at all (no permission, a folder in its
// place) is never replaced: values set meanwhile stay in memory, every write fails with
// lastError() until the file can be read again, and the first write after that merges them
// into what the file holds. Used from the UI thread only; the ...Soon setters write the file
// on a worker thread.
class PreferenceStore
{
public:
    // The store in the support folder ("prefs.json").
    static PreferenceStore openDefault();
    explicit PreferenceStore(QString filePath);
    PreferenceStore(PreferenceStore &&other) noexcept;
    PreferenceStore &operator=(PreferenceStore &&other) noexcept;
    PreferenceStore(const PreferenceStore &) = delete;
    PreferenceStore &operator=(const PreferenceStore &) = delete;
    // Waits for a write still running in the background (see flush()).
    ~PreferenceStore();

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

    // Like the setters above, but the file is written on a worker thread and the call returns
    // at once (for values changed by the user's every click, where waiting for the disk would
    // hold up the frame). Writes handed over while one runs are folded into one write of the
    // newest values; an earlier write never lands after a later one (a plain setter first
    // waits for the one running); a failure shows in lastError() once the write has ended.
    void setBoolSoon(const QString &key, bool value);
    void setDoubleSoon(const QString &key, double value);
    // Waits until every value handed to a write in the background is on disk (or its write
    // has failed). The destructor does the same.
    void flush();

    // Why the last write failed, ready to show; empty after a write that succeeded.
    QString lastError() const;

private:
    enum class FileState { absent, read, keptAside, unreadable };
    class BackgroundWrites;

    bool put(const QString &key, const QJsonValue &value);
    void putSoon(const QString &key, const QJsonValue &value);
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
    // Made on the first ...Soon write; shared with the write running on the worker.
    std::shared_ptr<BackgroundWrites> m_background;
};
