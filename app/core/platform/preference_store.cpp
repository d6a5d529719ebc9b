/*
 * Keeps the preferences as a JSON object in memory and tries to write the whole object to its file
 * on each change. Getters read memory alone. A plain setter writes before it returns; a ...Soon
 * setter normally leaves the bytes to a worker, which shares only BackgroundWrites with the store.
 * save() waits for that worker first, so the two kinds of write keep their order. If the file
 * could not be read at the start, removals and a clear are also recorded, so that recover() can
 * merge them with the stored values before the next write.
 */
#include "core/platform/preference_store.h"

#include "core/platform/app_paths.h"
#include "core/platform/private_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSaveFile>
#include <QThreadPool>
#include <QWaitCondition>

// The write handed to the worker: the newest bytes waiting, whether a write is under way,
// and how the last one ended.
class PreferenceStore::BackgroundWrites
{
public:
    // Writes what is waiting until nothing is; runs on the worker.
    void run(const QString &path);

    QMutex mutex;
    QWaitCondition idle;
    std::optional<QByteArray> waiting;
    bool running = false;
    QString error;
    // The last write to end was one of these (not a write on the UI thread).
    bool endedLast = false;
};

namespace {

// One thread for every store's writes; it is never destroyed, so no write can outlive it.
QThreadPool &preferenceWriterPool()
{
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(1);
        return made;
    }();
    return *pool;
}

// Replaces the file with bytes atomically; on failure, error says why, ready to show.
bool writePreferenceFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("偏好设置无法保存：%1").arg(file.errorString());
        return false;
    }
    // Before anything is written: the new file takes the place of the old one as it is.
    PrivateFolder::restrictToOwner(file);
    // The result needs no check here: QSaveFile remembers a failed write and commit() then returns
    // false, leaving the old file as it was.
    file.write(bytes);
    if (!file.commit()) {
        *error = QStringLiteral("偏好设置无法保存：%1").arg(file.errorString());
        return false;
    }
    return true;
}

}  // namespace

void PreferenceStore::BackgroundWrites::run(const QString &path)
{
    QMutexLocker lock(&mutex);
    // The test for waiting bytes and the reset of running happen under one lock, so putSoon()
    // either leaves its bytes for this loop or finds running false and starts a new run. If B and
    // then C arrive while A is being written, C replaces B and only A and C are written.
    while (waiting) {
        const QByteArray bytes = std::move(*waiting);
        // A moved-from optional still holds a value; without the reset the loop would not end.
        waiting.reset();
        lock.unlock();
        QString failure;
        const bool written = writePreferenceFile(path, bytes, &failure);
        if (!written)
            qWarning("Preference file %s not written: %s", qPrintable(path), qPrintable(failure));
        lock.relock();
        error = written ? QString() : failure;
        endedLast = true;
    }
    running = false;
    idle.wakeAll();
}

PreferenceStore PreferenceStore::openDefault()
{
    return PreferenceStore(AppPaths::supportDir() + QLatin1Char('/') + AppPaths::kPreferenceFileName);
}

PreferenceStore::PreferenceStore(QString filePath) : m_path(std::move(filePath))
{
    load();
}

PreferenceStore::PreferenceStore(PreferenceStore &&other) noexcept = default;

PreferenceStore &PreferenceStore::operator=(PreferenceStore &&other) noexcept
{
    if (this != &other) {
        flush();
        m_path = std::move(other.m_path);
        m_values = std::move(other.m_values);
        m_error = std::move(other.m_error);
        // A write under way moves along: the worker refers to BackgroundWrites and its own copy of
        // the path, not to the store object.
        m_background = std::move(other.m_background);
        m_unreadable = other.m_unreadable;
        m_removedMeanwhile = std::move(other.m_removedMeanwhile);
        m_clearedMeanwhile = other.m_clearedMeanwhile;
    }
    return *this;
}

PreferenceStore::~PreferenceStore()
{
    flush();
}

PreferenceStore::FileState PreferenceStore::readFile(QJsonObject *values, QString *error) const
{
    const QFileInfo info(m_path);
    // A symbolic link whose target is missing does not exist for QFileInfo; it goes on to fail at
    // open() and counts as unreadable, not absent, so no write replaces it.
    if (!info.exists() && !info.isSymLink())
        return FileState::absent;
    QFile file(m_path);
    QByteArray bytes;
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        *error = info.isDir() ? QStringLiteral("该位置是一个文件夹") : file.errorString();
        return FileState::unreadable;
    }
    bytes = file.readAll();
    // readAll() gives what it got before an error, and such a partial text must not be taken for a
    // damaged file.
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return FileState::unreadable;
    }
    file.close();
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error == QJsonParseError::NoError && doc.isObject()) {
        *values = doc.object();
        return FileState::read;
    }
    const QString aside =
        m_path + QStringLiteral(".damaged-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::copy(m_path, aside)) {
        // Without a copy aside, replacing the file would lose it.
        *error = QStringLiteral("文件已损坏，且无法另存一份");
        return FileState::unreadable;
    }
    qWarning("Preference file %s is damaged; kept as %s", qPrintable(m_path), qPrintable(aside));
    return FileState::keptAside;
}

void PreferenceStore::load()
{
    QString error;
    if (readFile(&m_values, &error) == FileState::unreadable) {
        m_unreadable = true;
        m_error = QStringLiteral("偏好设置文件无法读取（%1）：%2。为免丢失其中已有的设置，暂不写入，"
                                 "请检查该文件及所在文件夹的权限后重试")
                      .arg(QDir::toNativeSeparators(m_path), error);
        qWarning("Preference file %s cannot be read (%s); it is left as it is", qPrintable(m_path), qPrintable(error));
    }
}

// With a and b in the file, a removed and c set meanwhile, the result holds b and c. Removals are
// applied before the values in memory, so a key removed and then set again keeps its new value.
// After a clear the stored values are dropped and memory is the whole content.
bool PreferenceStore::recover()
{
    QJsonObject stored;
    QString error;
    if (readFile(&stored, &error) == FileState::unreadable)
        return false;
    if (!m_clearedMeanwhile) {
        for (const QString &key : std::as_const(m_removedMeanwhile))
            stored.remove(key);
        for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
            stored.insert(it.key(), it.value());
        m_values = stored;
    }
    m_unreadable = false;
    m_removedMeanwhile.clear();
    m_clearedMeanwhile = false;
    return true;
}

bool PreferenceStore::save()
{
    // A write still running in the background must not land after this one.
    flush();
    if (m_background) {
        QMutexLocker lock(&m_background->mutex);
        // From here lastError() must report this write through m_error, not the last background
        // one.
        m_background->endedLast = false;
    }
    if (m_unreadable && !recover())
        return false;
    QString failure;
    const bool written = writePreferenceFile(m_path, QJsonDocument(m_values).toJson(QJsonDocument::Compact), &failure);
    m_error = written ? QString() : failure;
    return written;
}

bool PreferenceStore::put(const QString &key, const QJsonValue &value)
{
    m_values.insert(key, value);
    return save();
}

void PreferenceStore::putSoon(const QString &key, const QJsonValue &value)
{
    m_values.insert(key, value);
    // Taking the file back after it could not be read merges values: that stays here.
    if (m_unreadable) {
        save();
        return;
    }
    if (!m_background)
        m_background = std::make_shared<BackgroundWrites>();
    QMutexLocker lock(&m_background->mutex);
    // Serialised here because m_values belongs to the UI thread; bytes still waiting are replaced,
    // as the new ones hold the whole object.
    m_background->waiting = QJsonDocument(m_values).toJson(QJsonDocument::Compact);
    // Also true for a run that is queued but not yet started.
    if (m_background->running)
        return;
    m_background->running = true;
    preferenceWriterPool().start([writes = m_background, path = m_path] { writes->run(path); });
}

void PreferenceStore::flush()
{
    if (!m_background)
        return;
    QMutexLocker lock(&m_background->mutex);
    // running stays true until no bytes are waiting, so this covers writes folded in later as
    // well; the loop guards against spurious wake-ups.
    while (m_background->running)
        m_background->idle.wait(&m_background->mutex);
}

QString PreferenceStore::lastError() const
{
    if (m_background) {
        QMutexLocker lock(&m_background->mutex);
        if (m_background->endedLast)
            return m_background->error;
    }
    return m_error;
}

void PreferenceStore::setBoolSoon(const QString &key, bool value)
{
    putSoon(key, value);
}
void PreferenceStore::setDoubleSoon(const QString &key, double value)
{
    putSoon(key, value);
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
    // Whole numbers are read as integers, since going through double could lose digits above 2^53;
    // the fallback serves a number with a fraction, so 2.5 gives 2.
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
        // One item of another type rejects the whole list: ["a", 1] gives nothing, while an empty
        // array gives an empty list.
        if (!item.isString())
            return std::nullopt;
        out << item.toString();
    }
    return out;
}

bool PreferenceStore::setString(const QString &key, const QString &value)
{
    return put(key, value);
}
bool PreferenceStore::setInt(const QString &key, qint64 value)
{
    return put(key, value);
}
bool PreferenceStore::setDouble(const QString &key, double value)
{
    return put(key, value);
}
bool PreferenceStore::setBool(const QString &key, bool value)
{
    return put(key, value);
}

bool PreferenceStore::setStringList(const QString &key, const QStringList &value)
{
    return put(key, QJsonArray::fromStringList(value));
}

bool PreferenceStore::remove(const QString &key)
{
    m_values.remove(key);
    // Recorded even when the key is not in memory, since the unread file may hold it.
    if (m_unreadable)
        m_removedMeanwhile.insert(key);
    return save();
}

bool PreferenceStore::clear()
{
    m_values = {};
    if (m_unreadable)
        m_clearedMeanwhile = true;
    return save();
}
