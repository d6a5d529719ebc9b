#include "core/files/external_file_rules.h"

#include "core/files/file_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

QString lastComponent(const QString &pathOrName)
{
    const qsizetype slash = std::max(pathOrName.lastIndexOf(QLatin1Char('/')),
                                     pathOrName.lastIndexOf(QLatin1Char('\\')));
    return pathOrName.mid(slash + 1);
}

const QSet<QString> &refusedExtensions()
{
    static const QSet<QString> extensions = {
        QStringLiteral("exe"),     QStringLiteral("msi"),     QStringLiteral("bat"),
        QStringLiteral("cmd"),     QStringLiteral("com"),     QStringLiteral("scr"),
        QStringLiteral("ps1"),     QStringLiteral("vbs"),     QStringLiteral("sh"),
        QStringLiteral("command"), QStringLiteral("app"),     QStringLiteral("dmg"),
        QStringLiteral("pkg"),     QStringLiteral("deb"),     QStringLiteral("rpm"),
        QStringLiteral("appimage"), QStringLiteral("dll"),    QStringLiteral("so"),
        QStringLiteral("dylib"),   QStringLiteral("jar"),     QStringLiteral("workflow"),
        QStringLiteral("terminal"), QStringLiteral("scpt"),
    };
    return extensions;
}

}  // namespace

bool externalFileAllowed(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('.')))
        return false;
    const qsizetype dot = trimmed.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return true;
    return !refusedExtensions().contains(trimmed.mid(dot + 1).toLower());
}

ExternalFileVerdict screenExternalFile(const QString &name, qint64 size)
{
    if (!externalFileAllowed(name))
        return ExternalFileVerdict::refusedType;
    if (size > kExternalFileMaxBytes)
        return ExternalFileVerdict::oversized;
    return ExternalFileVerdict::accepted;
}

QString externalFileName(const QString &pathOrName)
{
    const QString raw = lastComponent(pathOrName);
    const QString component = raw.trimmed();
    if (component.startsWith(QLatin1Char('.')))
        return component;
    // Spaces alone are a blank name; a line break or another control character is a name
    // that cannot be written.
    const bool blank = std::all_of(raw.cbegin(), raw.cend(),
                                   [](QChar c) { return c.isSpace() && c.category() != QChar::Other_Control; });
    // A long name is cut before its extension, which says what the file is.
    const QString extension = storedExtension(component);
    const QString base = safeFileNameComponent(component.chopped(extension.size()), QString());
    if (!base.isEmpty())
        return base + extension;
    return blank ? QString() : kUnnamedExternalFile + extension;
}

QString externalShownName(const QString &path)
{
    QString name = lastComponent(path);
    if (name.isEmpty())
        name = path;
    for (QChar &c : name) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QChar::ReplacementCharacter;
    }
    return name;
}

bool inSystemTree(const QString &canonicalPath)
{
    for (const QLatin1String tree : {QLatin1String("/proc"), QLatin1String("/sys"), QLatin1String("/dev")}) {
        if (canonicalPath == tree || canonicalPath.startsWith(tree + QLatin1Char('/')))
            return true;
    }
    return false;
}

ExternalPathVerdict screenExternalPath(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return ExternalPathVerdict::notLocal;
    if (path.size() > kExternalMaxPathLength)
        return ExternalPathVerdict::pathTooLong;
    const QFileInfo info(path);
    // Follows links to their end: a link that leads nowhere has no canonical path.
    const QString target = info.canonicalFilePath();
    if (target.isEmpty())
        return ExternalPathVerdict::vanished;
    if (inSystemTree(target))
        return ExternalPathVerdict::systemFile;
    const QFileInfo real(target);
    if (real.isDir())
        return ExternalPathVerdict::folder;
    if (!real.isFile())
        return ExternalPathVerdict::special;
    // A link named like a document may lead to a program: the name it leads to counts too.
    if (!externalFileAllowed(externalFileName(path))
        || (info.isSymLink() && !externalFileAllowed(externalFileName(target))))
        return ExternalPathVerdict::refusedType;
    QFile file(target);
    if (!file.open(QIODevice::ReadOnly))
        return ExternalPathVerdict::unreadable;
    if (file.size() == 0)
        return ExternalPathVerdict::empty;
    if (file.size() > kExternalFileMaxBytes)
        return ExternalPathVerdict::oversized;
    return ExternalPathVerdict::accepted;
}

QString externalPathVerdictText(ExternalPathVerdict verdict)
{
    switch (verdict) {
    case ExternalPathVerdict::accepted:
        break;
    case ExternalPathVerdict::notLocal:
        return QStringLiteral("不是本机上的文件");
    case ExternalPathVerdict::pathTooLong:
        return QStringLiteral("路径过长（超过 4096 个字符）");
    case ExternalPathVerdict::vanished:
        return QStringLiteral("已不存在");
    case ExternalPathVerdict::systemFile:
        return QStringLiteral("指向系统目录（/proc、/sys 或 /dev），不能接收");
    case ExternalPathVerdict::folder:
        return QStringLiteral("是文件夹，只能接收文件");
    case ExternalPathVerdict::special:
        return QStringLiteral("不是普通文件");
    case ExternalPathVerdict::refusedType:
        return QStringLiteral("类型受限");
    case ExternalPathVerdict::unreadable:
        return QStringLiteral("无法读取（没有权限）");
    case ExternalPathVerdict::empty:
        return QStringLiteral("是空文件");
    case ExternalPathVerdict::oversized:
        return QStringLiteral("超过 20MB 上限");
    }
    return {};
}
