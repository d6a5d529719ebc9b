// What the desktop reads of the program: the desktop entry's file types against the shared MIME
// database, its Chinese texts for every Chinese locale, and what `cmake --install` puts under a
// prefix (the entry naming the program as the launcher can find it, the PNG icons beside the
// vector one, the software centre's metadata).
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include "support/stub_programs.h"

#include <gtest/gtest.h>

namespace {

// The shared MIME database's type names, and its aliases with the types they stand for.
struct MimeDatabaseNames
{
    QSet<QString> types;
    QHash<QString, QString> aliases;

    static MimeDatabaseNames read(const QString &folder)
    {
        MimeDatabaseNames names;
        QFile types(QDir(folder).filePath(QStringLiteral("types")));
        if (types.open(QIODevice::ReadOnly | QIODevice::Text)) {
            for (const QByteArray &line : types.readAll().split('\n')) {
                if (!line.trimmed().isEmpty())
                    names.types.insert(QString::fromUtf8(line.trimmed()));
            }
        }
        QFile aliases(QDir(folder).filePath(QStringLiteral("aliases")));
        if (aliases.open(QIODevice::ReadOnly | QIODevice::Text)) {
            for (const QByteArray &line : aliases.readAll().split('\n')) {
                const QList<QByteArray> pair = line.trimmed().split(' ');
                if (pair.size() == 2)
                    names.aliases.insert(QString::fromUtf8(pair[0]), QString::fromUtf8(pair[1]));
            }
        }
        return names;
    }
};

// One group of a desktop entry: its keys, in the file's spelling, with their values.
using DesktopGroup = QHash<QString, QString>;

QHash<QString, DesktopGroup> readDesktopEntry(const QString &path)
{
    QHash<QString, DesktopGroup> groups;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return groups;
    QString group;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))
            group = line.mid(1, line.size() - 2);
        else if (line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
            groups[group].insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return groups;
}

// `cmake --install` of one build folder stages files in that folder and writes its
// install_manifest.txt there: the cases that install take turns, also across processes (ctest
// runs each case in a process of its own, side by side).
class BuildFolderInstallTurn
{
public:
    BuildFolderInstallTurn() : m_lock(QStringLiteral(BUILD_FOLDER "/install-test.lock"))
    {
        m_lock.setStaleLockTime(0);
        m_held = m_lock.lock();
    }
    bool held() const { return m_held; }

private:
    QLockFile m_lock;
    bool m_held = false;
};

// Runs `cmake --install` of the desktop's files under `prefix` with that PATH (and staged
// under `destdir` when given); its output.
QString installDesktopFiles(const QString &prefix, const QString &path, const QString &destdir = QString())
{
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), path);
    environment.remove(QStringLiteral("DESTDIR"));
    if (!destdir.isEmpty())
        environment.insert(QStringLiteral("DESTDIR"), destdir);
    install.setProcessEnvironment(environment);
    const BuildFolderInstallTurn turn;
    if (!turn.held())
        return QString();
    install.start(QStringLiteral(CMAKE_COMMAND_PATH),
                  {QStringLiteral("--install"), QStringLiteral(BUILD_FOLDER), QStringLiteral("--prefix"), prefix,
                   QStringLiteral("--component"), QStringLiteral("desktop")});
    if (!install.waitForFinished(120000) || install.exitCode() != 0)
        return QString();
    return QString::fromUtf8(install.readAllStandardOutput());
}

}  // namespace

TEST(DesktopEntry, EveryFileTypeIsOneTheSharedMimeDatabaseKnows)
{
    const MimeDatabaseNames known = MimeDatabaseNames::read(QStringLiteral("/usr/share/mime"));
    if (known.types.isEmpty())
        GTEST_SKIP() << "the shared MIME database is not installed (scripts/install adds shared-mime-info)";
    const DesktopGroup entry =
        readDesktopEntry(QStringLiteral(BUILD_DESKTOP_ENTRY)).value(QStringLiteral("Desktop Entry"));
    const QStringList listed = entry.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    ASSERT_FALSE(listed.isEmpty());
    // A type is the database's own name (letter case counts), or an alias listed beside the
    // type it stands for.
    for (const QString &type : listed) {
        if (known.types.contains(type))
            continue;
        ASSERT_TRUE(known.aliases.contains(type)) << type.toStdString() << " is unknown to shared-mime-info";
        EXPECT_TRUE(listed.contains(known.aliases.value(type)))
            << type.toStdString() << " is an alias of " << known.aliases.value(type).toStdString() << ", not listed";
    }
    // Voice memos and phone pictures.
    for (const char *type : {"audio/AMR", "image/heif", "audio/mp4", "image/jpeg"})
        EXPECT_TRUE(listed.contains(QString::fromLatin1(type))) << type;
}

TEST(DesktopEntry, NamesAndCommentsReadInChineseInEveryChineseLocale)
{
    const QHash<QString, DesktopGroup> groups = readDesktopEntry(QStringLiteral(BUILD_DESKTOP_ENTRY));
    ASSERT_TRUE(groups.contains(QStringLiteral("Desktop Entry")));
    const QRegularExpression han(QStringLiteral("\\p{Han}"));
    int translated = 0;
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        for (const QString &key : {QStringLiteral("Name"), QStringLiteral("GenericName"), QStringLiteral("Comment")}) {
            if (!group->contains(key + QStringLiteral("[zh_CN]")))
                continue;
            ++translated;
            for (const QString &locale : {QStringLiteral("zh_CN"), QStringLiteral("zh_TW"), QStringLiteral("zh_HK")}) {
                const QString localized = key + QLatin1Char('[') + locale + QLatin1Char(']');
                EXPECT_TRUE(han.match(group->value(localized)).hasMatch())
                    << group.key().toStdString() << ": " << localized.toStdString();
            }
        }
    }
    // GenericName and Comment of the entry, and the name of each launcher shortcut.
    EXPECT_EQ(translated, 4);
}

TEST(DesktopFilesInstall, TheEntryNamesTheProgramAsTheLauncherFindsItBesideIconsAndMetadata)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString prefix = root.filePath(QStringLiteral("opt/办公 ombrel"));
    const QString entryPath = prefix + QStringLiteral("/share/applications/com.corvane.Ombrel.desktop");
    const QString program = prefix + QStringLiteral("/bin/Ombrel");

    // The prefix's program folder is not on PATH: the entry names the full path, quoted.
    ASSERT_FALSE(installDesktopFiles(prefix, QStringLiteral("/usr/bin:/bin")).isEmpty());
    DesktopGroup entry = readDesktopEntry(entryPath).value(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(entry.value(QStringLiteral("Exec")), QLatin1Char('"') + program + QStringLiteral("\" %F"));
    EXPECT_EQ(entry.value(QStringLiteral("TryExec")), program);
    EXPECT_EQ(
        readDesktopEntry(entryPath).value(QStringLiteral("Desktop Action quick-note")).value(QStringLiteral("Exec")),
        QLatin1Char('"') + program + QStringLiteral("\" --shortcut quick_note"));
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entryPath});
    if (validate.waitForFinished(30000)) {
        EXPECT_EQ(validate.exitCode(), 0);
        EXPECT_TRUE(validate.readAll().trimmed().isEmpty());
    }

    // On PATH: the name alone.
    ASSERT_FALSE(installDesktopFiles(prefix, prefix + QStringLiteral("/bin:/usr/bin:/bin")).isEmpty());
    entry = readDesktopEntry(entryPath).value(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(entry.value(QStringLiteral("Exec")), QStringLiteral("Ombrel %F"));
    EXPECT_EQ(entry.value(QStringLiteral("TryExec")), QStringLiteral("Ombrel"));

    // The vector icon, and PNG icons of the hicolor sizes drawn from it.
    const QDir icons(prefix + QStringLiteral("/share/icons/hicolor"));
    EXPECT_TRUE(QFile::exists(icons.filePath(QStringLiteral("scalable/apps/com.corvane.Ombrel.svg"))));
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const QImage icon(icons.filePath(QStringLiteral("%1x%1/apps/com.corvane.Ombrel.png").arg(size)));
        ASSERT_EQ(icon.size(), QSize(size, size)) << size;
        // The seal-red square with its rounded corners.
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << size;
        const QColor middle = icon.pixelColor(size / 2, size / 8);
        EXPECT_GT(middle.red(), 120) << size;
        EXPECT_LT(middle.green(), 80) << size;
    }
    EXPECT_TRUE(QFile::exists(prefix + QStringLiteral("/share/metainfo/com.corvane.Ombrel.metainfo.xml")));
}

// `cmake --install` lists in install_manifest.txt every file it puts under the prefix, the
// program's link in bin and the desktop entry (both made at install time) as well as the
// program, its libraries, icons and metadata, so that what it put can be found and removed
// again. The desktop's own caches, refreshed where their tools are, are not the program's
// files: the tools are kept off PATH here.
TEST(DesktopFilesInstall, TheManifestListsEveryFileTheInstallPuts)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString prefix = root.filePath(QStringLiteral("opt/ombrel"));
    StubPrograms noTools;
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), noTools.folder());
    environment.remove(QStringLiteral("DESTDIR"));
    install.setProcessEnvironment(environment);
    const BuildFolderInstallTurn turn;
    ASSERT_TRUE(turn.held());
    // Twice: installed again over itself, every file is still listed.
    for (int round = 0; round < 2; ++round) {
        install.start(QStringLiteral(CMAKE_COMMAND_PATH),
                      {QStringLiteral("--install"), QStringLiteral(BUILD_FOLDER), QStringLiteral("--prefix"), prefix});
        ASSERT_TRUE(install.waitForFinished(600000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    }

    QFile manifest(QStringLiteral(BUILD_FOLDER "/install_manifest.txt"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QString> listed;
    for (const QByteArray &line : manifest.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            listed.insert(QString::fromUtf8(line.trimmed()));
    }
    QSet<QString> put;
    QDirIterator files(prefix, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        put.insert(files.next());
    EXPECT_TRUE(put.contains(prefix + QStringLiteral("/bin/Ombrel")));
    EXPECT_TRUE(put.contains(prefix + QStringLiteral("/share/applications/com.corvane.Ombrel.desktop")));
    EXPECT_TRUE(QFileInfo(prefix + QStringLiteral("/bin/Ombrel")).isSymLink());
    QStringList unlisted = (put - listed).values();
    QStringList missing = (listed - put).values();
    unlisted.sort();
    missing.sort();
    EXPECT_EQ(unlisted, QStringList()) << "put but not listed";
    EXPECT_EQ(missing, QStringList()) << "listed but not put";
}

// Installed under a live prefix, the program is in "Open with" and its icon shows at once: the
// desktop database and the icon cache are refreshed where their tools are on PATH. A staged
// install (a package being built) leaves that to the package.
TEST(DesktopFilesInstall, ALivePrefixGetsItsDesktopDatabaseAndIconCacheRefreshed)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString prefix = root.filePath(QStringLiteral("usr/local"));
    struct Case
    {
        const char *what;
        QString destdir;
        bool toolsOnPath;
        qsizetype calls;
    };
    const Case cases[] = {
        {"a live prefix", QString(), true, 1},
        {"a staged install", root.filePath(QStringLiteral("stage")), true, 0},
        {"no tools", QString(), false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StubPrograms tools;
        if (c.toolsOnPath) {
            tools.add(QStringLiteral("update-desktop-database"));
            tools.add(QStringLiteral("gtk-update-icon-cache"));
        }
        // The stand-ins alone on PATH: without them the install finds no tools.
        ASSERT_FALSE(installDesktopFiles(prefix, tools.folder(), c.destdir).isEmpty());
        const QList<QStringList> database = tools.calls(QStringLiteral("update-desktop-database"));
        const QList<QStringList> icons = tools.calls(QStringLiteral("gtk-update-icon-cache"));
        ASSERT_EQ(database.size(), c.calls);
        ASSERT_EQ(icons.size(), c.calls);
        if (c.calls == 0)
            continue;
        EXPECT_EQ(database.first().last(), prefix + QStringLiteral("/share/applications"));
        EXPECT_EQ(icons.first().last(), prefix + QStringLiteral("/share/icons/hicolor"));
    }
}
