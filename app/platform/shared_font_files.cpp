#include "platform/shared_font_files.h"

#include <QFile>
#include <QFontDatabase>

#if defined(LEDRA_HAS_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#if defined(LEDRA_HAS_FONTCONFIG)

// The file fontconfig draws `family` at `weight` from; empty when the best match is another
// family (fontconfig always answers with some font).
QString sharedFontFileOf(const QString &family, int weight)
{
    FcPattern *pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return {};
    bool sameFamily = false;
    FcChar8 *value = nullptr;
    for (int i = 0; !sameFamily && FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        sameFamily = QString::fromUtf8(reinterpret_cast<const char *>(value)).compare(family, Qt::CaseInsensitive) == 0;
    QString file;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch)
        file = QFile::decodeName(reinterpret_cast<const char *>(value));
    FcPatternDestroy(match);
    return file;
}

// The whole file mapped read-only, for the rest of the run (the faces read it for as long as
// they live); null when it cannot be mapped.
QByteArray sharedFontMappingOf(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info = {};
    void *data = MAP_FAILED;
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        data = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED)
        return {};
    return QByteArray::fromRawData(static_cast<const char *>(data), qsizetype(info.st_size));
}

// The files shared so far in this run.
QStringList &sharedFontFiles()
{
    static QStringList files;
    return files;
}

#endif

}  // namespace

QStringList shareFontFilesOf(const QStringList &families)
{
    QStringList shared;
#if defined(LEDRA_HAS_FONTCONFIG)
    if (!FcInit())
        return shared;
    // The font database reads the system's fonts the first time it is asked anything, and
    // a face read then takes the place of a registered one of the same family, style and
    // weight: a registration made before that is overtaken by the system's file. Reading it
    // first makes the registrations the last word.
    QFontDatabase::families();
    QStringList files;
    for (const QString &family : families) {
        for (const int weight : {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD}) {
            const QString file = sharedFontFileOf(family, weight);
            if (!file.isEmpty() && !files.contains(file))
                files.append(file);
        }
    }
    for (const QString &file : std::as_const(files)) {
        if (sharedFontFiles().contains(file))
            continue;
        const QByteArray mapping = sharedFontMappingOf(file);
        if (mapping.isNull())
            continue;
        if (QFontDatabase::addApplicationFontFromData(mapping) < 0) {
            ::munmap(const_cast<char *>(mapping.constData()), size_t(mapping.size()));
            continue;
        }
        shared.append(file);
        sharedFontFiles().append(file);
    }
#else
    Q_UNUSED(families);
#endif
    return shared;
}
