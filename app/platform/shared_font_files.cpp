#include "platform/shared_font_files.h"

#include <QFile>
#include <QFontDatabase>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#if defined(LEDRA_HAS_FONTCONFIG)
#include <fontconfig/fontconfig.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#if defined(LEDRA_HAS_FONTCONFIG)

// The file and the face in it that fontconfig draws `family` at `weight` from; an empty file
// when the best match is another family (fontconfig always answers with some font).
struct SharedFontFace
{
    QString file;
    int index = 0;
};

SharedFontFace sharedFontFaceOf(const QString &family, int weight)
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
    SharedFontFace face;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) {
        face.file = QFile::decodeName(reinterpret_cast<const char *>(value));
        FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
    }
    FcPatternDestroy(match);
    return face;
}

// The whole file mapped read-only, for the rest of the run (the faces read it for as long as
// they live); null when it cannot be mapped. A collection's header is rewritten in this
// process's copy of its first page to list only `faces`: the font database reads every face
// a file lists when it is registered (names, coverage, tables), some hundreds of kB each,
// and the screens draw one or two faces of the ten in a CJK collection.
QByteArray sharedFontMappingOf(const QString &path, const QList<int> &faces)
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
    // Only the first page is made writable: the header of any collection of up to a thousand
    // faces fits in it.
    const qsizetype page = qsizetype(::sysconf(_SC_PAGESIZE));
    if (::mprotect(data, size_t(page), PROT_READ | PROT_WRITE) == 0) {
        keepFontCollectionFaces(static_cast<char *>(data), std::min(page, qsizetype(info.st_size)), faces);
        ::mprotect(data, size_t(page), PROT_READ);
    }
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

bool keepFontCollectionFaces(char *data, qsizetype size, const QList<int> &faces)
{
    // 'ttcf', the version, the number of faces and then each face's offset, all big-endian.
    constexpr qsizetype kHeader = 12;
    if (!data || size < kHeader || faces.isEmpty() || std::memcmp(data, "ttcf", 4) != 0)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(data);
    const quint32 count = qFromBigEndian<quint32>(bytes + 8);
    if (size < kHeader + qsizetype(count) * 4)
        return false;
    QList<quint32> offsets;
    for (const int face : faces) {
        if (face < 0 || quint32(face) >= count)
            return false;
        offsets.append(qFromBigEndian<quint32>(bytes + kHeader + face * 4));
    }
    auto *out = reinterpret_cast<uchar *>(data);
    // Version 1 has nothing after the offsets (version 2 has the signature's place there).
    qToBigEndian<quint32>(0x00010000, out + 4);
    qToBigEndian<quint32>(quint32(offsets.size()), out + 8);
    for (qsizetype i = 0; i < offsets.size(); ++i)
        qToBigEndian<quint32>(offsets[i], out + kHeader + i * 4);
    return true;
}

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
    // Each file with the faces of it that draw the families, in the order first met.
    QStringList files;
    QList<QList<int>> faces;
    for (const QString &family : families) {
        for (const int weight : {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD}) {
            const SharedFontFace face = sharedFontFaceOf(family, weight);
            if (face.file.isEmpty())
                continue;
            qsizetype at = files.indexOf(face.file);
            if (at < 0) {
                at = files.size();
                files.append(face.file);
                faces.append(QList<int>());
            }
            if (!faces[at].contains(face.index))
                faces[at].append(face.index);
        }
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &file = files[i];
        if (sharedFontFiles().contains(file))
            continue;
        const QByteArray mapping = sharedFontMappingOf(file, faces[i]);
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
