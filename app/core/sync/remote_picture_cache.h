#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Pictures of the service kept on this device so that a thumbnail shown again needs no
// network: one file per stored file name (remoteStoredFileName) in one folder, at most
// `capBytes` in all. A hit marks the file as just used (its modification time); storing a new
// file removes the least recently used ones until the folder fits again. Each file is written
// whole under its name (a save file), so a copy may store from a worker thread while finds
// run elsewhere; a copy that such a store trims away is fetched again when next asked for.
class RemotePictureCache
{
public:
    static constexpr qint64 kDefaultCapBytes = 64LL * 1024 * 1024;

    RemotePictureCache(QString folder, qint64 capBytes = kDefaultCapBytes);

    const QString &folder() const { return m_folder; }
    qint64 capBytes() const { return m_capBytes; }

    // The kept copy of the stored file, marked as just used; nothing when there is none.
    std::optional<QString> find(const QString &storedName) const;
    // Keeps the bytes as the stored file's copy and gives its path; nothing when it could not
    // be written. A picture larger than the whole cap is not kept.
    std::optional<QString> store(const QString &storedName, const QByteArray &bytes) const;
    // Drops the kept copy of the stored file, if there is one.
    void remove(const QString &storedName) const;
    // The bytes of all kept copies.
    qint64 sizeBytes() const;

private:
    // Removes the least recently used copies (never `keep`) until the folder fits the cap.
    void trim(const QString &keep) const;

    QString m_folder;
    qint64 m_capBytes;
};
