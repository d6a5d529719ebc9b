#include "core/files/external_file_rules.h"

#include "core/files/file_names.h"
#include "core/files/native_file.h"
#include "core/platform/native_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <algorithm>

namespace {

// The last component, readable: bytes of a name that is not UTF-8 are read as the name's
// likely encoding (see NativePath::readableName).
QString lastComponent(const QString &pathOrName)
{
    const qsizetype slash =
        std::max(pathOrName.lastIndexOf(QLatin1Char('/')), pathOrName.lastIndexOf(QLatin1Char('\\')));
    return NativePath::readableName(pathOrName.mid(slash + 1));
}

bool blankName(const QString &name)
{
    return !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return c.isSpace() && c.category() != QChar::Other_Control;
    });
}

const QSet<QString> &refusedExtensions()
{
    static const QSet<QString> extensions = {
        QStringLiteral("exe"),      QStringLiteral("msi"),      QStringLiteral("bat"),   QStringLiteral("cmd"),
        QStringLiteral("com"),      QStringLiteral("scr"),      QStringLiteral("ps1"),   QStringLiteral("vbs"),
        QStringLiteral("sh"),       QStringLiteral("command"),  QStringLiteral("app"),   QStringLiteral("dmg"),
        QStringLiteral("pkg"),      QStringLiteral("deb"),      QStringLiteral("rpm"),   QStringLiteral("appimage"),
        QStringLiteral("dll"),      QStringLiteral("so"),       QStringLiteral("dylib"), QStringLiteral("jar"),
        QStringLiteral("workflow"), QStringLiteral("terminal"), QStringLiteral("scpt"),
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
    // A path that ends in a separator names no file.
    if (raw.isEmpty())
        return {};
    // A long name is cut before its extension, which says what the file is.
    const QString extension = storedExtension(component);
    const QString base = safeFileNameComponent(component.chopped(extension.size()), QString());
    if (!base.isEmpty())
        return base + extension;
    return kUnnamedExternalFile + extension;
}

QString externalShownName(const QString &path)
{
    QString name = lastComponent(path);
    if (blankName(name))
        return kUnnamedExternalFile;
    if (name.isEmpty())
        name = NativePath::readableName(path);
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

bool looksLikeProgram(const QByteArray &head)
{
    if (head.startsWith("\x7f"
                        "ELF")
        || head.startsWith("#!"))
        return true;
    // Mach-O, 32 and 64 bits in either byte order, and universal binaries (and Java classes).
    for (const char *magic :
         {"\xfe\xed\xfa\xce", "\xfe\xed\xfa\xcf", "\xce\xfa\xed\xfe", "\xcf\xfa\xed\xfe", "\xca\xfe\xba\xbe"}) {
        if (head.startsWith(QByteArray(magic, 4)))
            return true;
    }
    // A Windows program: "MZ", and at the offset its header gives, "PE" and two zero bytes (a
    // text that merely begins with "MZ" is none).
    if (head.startsWith("MZ") && head.size() >= 0x40) {
        const quint32 offset = qFromLittleEndian<quint32>(head.constData() + 0x3C);
        return offset <= quint32(head.size() - 4) && head.mid(offset, 4) == QByteArray("PE\0\0", 4);
    }
    return false;
}

bool fileIsProgram(QIODevice &file)
{
    return looksLikeProgram(file.peek(kProgramHeadBytes));
}

ExternalPathVerdict screenExternalPath(const QString &path)
{
    if (!QDir::isAbsolutePath(path))
        return ExternalPathVerdict::notLocal;
    if (path.size() > kExternalMaxPathLength)
        return ExternalPathVerdict::pathTooLong;
    // Through the system's own bytes of the name, so that a name that is not UTF-8 is found;
    // links followed to their end (one that leads nowhere is not there).
    const NativeFileFacts facts = nativeFileFacts(path);
    if (!facts.exists)
        return ExternalPathVerdict::vanished;
    if (inSystemTree(facts.canonical))
        return ExternalPathVerdict::systemFile;
    if (facts.isDir)
        return ExternalPathVerdict::folder;
    if (!facts.isFile)
        return ExternalPathVerdict::special;
    // A link named like a document may lead to a program: the name it leads to counts too.
    if (!externalFileAllowed(externalFileName(path))
        || (facts.isLink && !externalFileAllowed(externalFileName(facts.canonical))))
        return ExternalPathVerdict::refusedType;
    QFile file;
    if (!openNativeForReading(file, facts.canonical))
        return ExternalPathVerdict::unreadable;
    if (file.size() == 0)
        return ExternalPathVerdict::empty;
    if (file.size() > kExternalFileMaxBytes)
        return ExternalPathVerdict::oversized;
    // What the file is counts, whatever its name: only its first bytes are read.
    if (fileIsProgram(file))
        return ExternalPathVerdict::program;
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
    case ExternalPathVerdict::program:
        return QStringLiteral("是可执行程序，不能接收");
    case ExternalPathVerdict::unreadable:
        return QStringLiteral("无法读取（没有权限）");
    case ExternalPathVerdict::empty:
        return QStringLiteral("是空文件");
    case ExternalPathVerdict::oversized:
        return QStringLiteral("超过 20MB 上限");
    }
    return {};
}
