#include "core/files/external_file_rules.h"

#include "core/files/file_names.h"

#include <QSet>

namespace {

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
    const qsizetype slash = std::max(pathOrName.lastIndexOf(QLatin1Char('/')),
                                     pathOrName.lastIndexOf(QLatin1Char('\\')));
    const QString component = pathOrName.mid(slash + 1).trimmed();
    if (component.startsWith(QLatin1Char('.')))
        return component;
    return safeFileNameComponent(component, QString());
}
