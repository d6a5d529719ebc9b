#include "platform/desktop_applications.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>
#include <QStandardPaths>

namespace {

using Group = QHash<QString, QString>;
using KeyFile = QHash<QString, Group>;

// The groups of a key file (a desktop entry, mimeapps.list, mimeinfo.cache) with their keys;
// a key that comes twice in a group keeps its first value.
KeyFile readKeyFile(const QString &path)
{
    KeyFile groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QString group;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        Group &keys = groups[group];
        const QString key = line.left(equals).trimmed();
        if (!keys.contains(key))
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    return groups;
}

// A string value with its escapes \s \n \t \r \\ undone.
QString unescaped(const QString &value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            text += c;
            continue;
        }
        const QChar next = value.at(++i);
        if (next == QLatin1Char('s'))
            text += QLatin1Char(' ');
        else if (next == QLatin1Char('n'))
            text += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            text += QLatin1Char('\t');
        else if (next == QLatin1Char('r'))
            text += QLatin1Char('\r');
        else
            text += next;
    }
    return text;
}

QStringList listValue(const QString &value)
{
    QStringList items;
    for (const QString &item : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    }
    return items;
}

QStringList environmentFolders(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return (value.isEmpty() ? fallback : value).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QString environmentFolder(const char *variable, const QString &belowHome)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QDir::homePath() + belowHome : value;
}

// The applications folders, the user's first.
QStringList applicationFolders()
{
    QStringList folders{environmentFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"))};
    folders << environmentFolders("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (QString &folder : folders)
        folder = QDir(folder).filePath(QStringLiteral("applications"));
    return folders;
}

// The mimeapps.list files in their order of precedence: the user's configuration, the
// system's, then the applications folders; in each the current desktop's own list first.
QStringList mimeappsLists()
{
    QStringList folders{environmentFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"))};
    folders << environmentFolders("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    folders << applicationFolders();
    QStringList desktops;
    for (const QString &desktop :
         qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << desktop.toLower() + QStringLiteral("-mimeapps.list");
    desktops << QStringLiteral("mimeapps.list");
    QStringList lists;
    for (const QString &folder : folders) {
        for (const QString &name : desktops)
            lists << QDir(folder).filePath(name);
    }
    return lists;
}

// Every desktop entry by its id (its path below the applications folder, "/" read as "-"); the
// user's folder wins over the system's.
QHash<QString, QString> entryFiles()
{
    QHash<QString, QString> files;
    for (const QString &folder : applicationFolders()) {
        const QDir root(folder);
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files | QDir::Readable,
                        QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString id = root.relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (!files.contains(id))
                files.insert(id, path);
        }
    }
    return files;
}

bool runnable(const QString &program)
{
    if (program.isEmpty())
        return false;
    if (QDir::isAbsolutePath(program)) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// An argument of Exec: its text, and whether it was quoted (field codes are not expanded there).
struct ExecArgument
{
    QString text;
    bool quoted = false;
};

// Exec split into arguments, its quoting undone; nothing for an unclosed quote.
std::optional<QList<ExecArgument>> splitExec(const QString &exec)
{
    QList<ExecArgument> arguments;
    ExecArgument current;
    bool inQuotes = false;
    bool started = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec.at(i + 1))) {
                current.text += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                current.text += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (started)
                arguments << current;
            current = {};
            started = false;
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            current.quoted = true;
            started = true;
        } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
            current.text += exec.at(++i);
            started = true;
        } else {
            current.text += c;
            started = true;
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (started)
        arguments << current;
    return arguments;
}

// Arguments with the field codes expanded; nothing for an unknown code.
std::optional<QStringList> expandFieldCodes(const QList<ExecArgument> &arguments,
                                            const DesktopApplications::Entry &entry, const QString &file)
{
    QStringList expanded;
    bool fileNamed = false;
    for (const ExecArgument &argument : arguments) {
        if (argument.quoted) {
            expanded << QString(argument.text).replace(QStringLiteral("%%"), QStringLiteral("%"));
            continue;
        }
        const QString &text = argument.text;
        if (text == QLatin1String("%i")) {
            if (!entry.icon.isEmpty())
                expanded << QStringLiteral("--icon") << entry.icon;
            continue;
        }
        QString out;
        bool dropped = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) != QLatin1Char('%') || i + 1 == text.size()) {
                out += text.at(i);
                continue;
            }
            const char code = text.at(++i).toLatin1();
            switch (code) {
            case 'f':
            case 'F':
            case 'u':
            case 'U':
                out += file;
                fileNamed = true;
                break;
            case 'c':
                out += entry.name;
                break;
            case 'k':
                out += entry.path;
                break;
            case '%':
                out += QLatin1Char('%');
                break;
            case 'd':
            case 'D':
            case 'n':
            case 'N':
            case 'v':
            case 'm':
            case 'i':
                // Codes the format has retired, or %i inside a longer argument: dropped.
                dropped = true;
                break;
            default:
                return std::nullopt;
            }
        }
        if (!out.isEmpty() || !dropped)
            expanded << out;
    }
    if (!fileNamed && !file.isEmpty())
        expanded << file;
    return expanded;
}

std::optional<DesktopApplications::Entry> readEntry(const QString &id, const QString &path)
{
    const Group keys = readKeyFile(path).value(QStringLiteral("Desktop Entry"));
    if (keys.value(QStringLiteral("Type")) != QLatin1String("Application")
        || keys.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return std::nullopt;
    DesktopApplications::Entry entry{id,
                                     path,
                                     unescaped(keys.value(QStringLiteral("Name"))),
                                     unescaped(keys.value(QStringLiteral("Icon"))),
                                     unescaped(keys.value(QStringLiteral("Exec"))),
                                     keys.value(QStringLiteral("Terminal")) == QLatin1String("true")};
    const QString tryExec = unescaped(keys.value(QStringLiteral("TryExec")));
    if (entry.exec.isEmpty() || (!tryExec.isEmpty() && !runnable(tryExec)))
        return std::nullopt;
    if (!DesktopApplications::commandFor(entry, QString()))
        return std::nullopt;
    return entry;
}

// The ids of the programs for one type, in order of preference, before they are checked.
QStringList candidateIds(const QString &type, QSet<QString> &removed)
{
    QStringList defaults;
    QStringList added;
    for (const QString &list : mimeappsLists()) {
        const KeyFile groups = readKeyFile(list);
        for (const QString &id : listValue(groups.value(QStringLiteral("Default Applications")).value(type)))
            defaults << id;
        for (const QString &id : listValue(groups.value(QStringLiteral("Added Associations")).value(type))) {
            if (!removed.contains(id))
                added << id;
        }
        // A removal holds for the lists of lower precedence.
        for (const QString &id : listValue(groups.value(QStringLiteral("Removed Associations")).value(type)))
            removed.insert(id);
    }
    QStringList ids = defaults + added;
    for (const QString &folder : applicationFolders()) {
        const QString legacy = QDir(folder).filePath(QStringLiteral("defaults.list"));
        ids << listValue(readKeyFile(legacy).value(QStringLiteral("Default Applications")).value(type));
    }
    for (const QString &folder : applicationFolders()) {
        const QString cache = QDir(folder).filePath(QStringLiteral("mimeinfo.cache"));
        for (const QString &id : listValue(readKeyFile(cache).value(QStringLiteral("MIME Cache")).value(type))) {
            if (!removed.contains(id))
                ids << id;
        }
    }
    return ids;
}

}  // namespace

namespace DesktopApplications {

QList<Entry> forType(const QString &mimeType, const QStringList &excluded)
{
    if (mimeType.isEmpty())
        return {};
    QStringList types{mimeType};
    const QMimeType known = QMimeDatabase().mimeTypeForName(mimeType);
    if (known.isValid()) {
        for (const QString &parent : known.allAncestors()) {
            if (parent != QLatin1String("application/octet-stream"))
                types << parent;
        }
    }
    const QHash<QString, QString> files = entryFiles();
    QList<Entry> entries;
    QSet<QString> seen(excluded.cbegin(), excluded.cend());
    const auto take = [&](const QString &id) {
        if (seen.contains(id) || !files.contains(id))
            return;
        seen.insert(id);
        if (std::optional<Entry> entry = readEntry(id, files.value(id)))
            entries << *entry;
    };
    for (const QString &type : types) {
        QSet<QString> removed;
        for (const QString &id : candidateIds(type, removed))
            take(id);
        // Entries that name the type themselves, where no cache lists them.
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            if (removed.contains(file.key()) || seen.contains(file.key()))
                continue;
            const QStringList listed = listValue(
                readKeyFile(file.value()).value(QStringLiteral("Desktop Entry")).value(QStringLiteral("MimeType")));
            if (listed.contains(type))
                take(file.key());
        }
    }
    return entries;
}

std::optional<QStringList> commandFor(const Entry &entry, const QString &file)
{
    const std::optional<QList<ExecArgument>> arguments = splitExec(entry.exec);
    if (!arguments || arguments->isEmpty())
        return std::nullopt;
    std::optional<QStringList> command = expandFieldCodes(*arguments, entry, file);
    if (!command || command->isEmpty())
        return std::nullopt;
    const QString program = command->first();
    const QString found = QDir::isAbsolutePath(program) ? program : QStandardPaths::findExecutable(program);
    if (!runnable(found))
        return std::nullopt;
    (*command)[0] = found;
    if (entry.terminal) {
        const QString terminal = QStandardPaths::findExecutable(QStringLiteral("x-terminal-emulator"));
        if (terminal.isEmpty())
            return std::nullopt;
        command->prepend(QStringLiteral("-e"));
        command->prepend(terminal);
    }
    return command;
}

}  // namespace DesktopApplications
