/*
 * Makes the short texts of the phone cabinet: type label and colour, file size, due wording and
 * due badge. The functions keep no state beyond constant lookup tables. A file name is reduced to
 * its extension, which picks label and colour; a due date is reduced to a day count, which
 * phoneDueBadgeOf() joins with the file's flags.
 */
#include "pages/cabinet/phone/cabinet_phone_texts.h"

#include "core/devices/recordings.h"
#include "core/files/cabinet_due.h"
#include "core/utils/date_utils.h"
#include "design_system/fm_tokens.h"

#include <QHash>
#include <QSet>

#include <functional>

bool fmIsAudioExt(const QString &extension)
{
    static const QSet<QString> audio{QStringLiteral("m4a"),  QStringLiteral("aac"), QStringLiteral("mp3"),
                                     QStringLiteral("wav"),  QStringLiteral("amr"), QStringLiteral("ogg"),
                                     QStringLiteral("flac"), QStringLiteral("3gp"), QStringLiteral("opus")};
    // The match is exact: "mp3" is found, while "MP3" or ".mp3" is not.
    return audio.contains(extension);
}

namespace {

QString labelOf(const QString &ext)
{
    if (ext.isEmpty())
        return QStringLiteral("文件");
    // Tested before the table, which has no audio entries; otherwise "m4a" would come out as "M4A"
    // from the fallback below.
    if (fmIsAudioExt(ext))
        return QStringLiteral("录音");
    static const QHash<QString, QString> labels{
        {QStringLiteral("pdf"), QStringLiteral("PDF")},  {QStringLiteral("doc"), QStringLiteral("DOC")},
        {QStringLiteral("docx"), QStringLiteral("DOC")}, {QStringLiteral("txt"), QStringLiteral("TXT")},
        {QStringLiteral("md"), QStringLiteral("TXT")},   {QStringLiteral("xls"), QStringLiteral("XLS")},
        {QStringLiteral("xlsx"), QStringLiteral("XLS")}, {QStringLiteral("csv"), QStringLiteral("XLS")},
        {QStringLiteral("ppt"), QStringLiteral("PPT")},  {QStringLiteral("pptx"), QStringLiteral("PPT")},
        {QStringLiteral("jpg"), QStringLiteral("IMG")},  {QStringLiteral("jpeg"), QStringLiteral("IMG")},
        {QStringLiteral("png"), QStringLiteral("IMG")},  {QStringLiteral("gif"), QStringLiteral("IMG")},
        {QStringLiteral("webp"), QStringLiteral("IMG")}, {QStringLiteral("heic"), QStringLiteral("IMG")},
        {QStringLiteral("bmp"), QStringLiteral("IMG")},  {QStringLiteral("zip"), QStringLiteral("ZIP")},
        {QStringLiteral("rar"), QStringLiteral("ZIP")},  {QStringLiteral("7z"), QStringLiteral("ZIP")},
    };
    const auto found = labels.constFind(ext);
    // An extension outside the table becomes its own label, cut to four characters: "epub" gives
    // "EPUB" and "torrent" gives "TORR".
    return found != labels.constEnd() ? *found : ext.left(4).toUpper();
}

}  // namespace

FmTypeVisual fmTypeVisual(const QString &fileName)
{
    const QString ext = recordingExtOf(fileName);
    return {labelOf(ext), FmTokens::typeColorOf(ext)};
}

QString fmStagingSizeLabel(qint64 bytes)
{
    // The larger unit has to be tested first. 1572864 bytes give "1.5 MB", 2048 give "2 KB" and
    // 1023 give "1023 B"; kilobytes are rounded to whole numbers.
    if (bytes >= 1048576)
        return QString::number(double(bytes) / 1048576.0, 'f', 1) + QStringLiteral(" MB");
    if (bytes >= 1024)
        return QString::number(double(bytes) / 1024.0, 'f', 0) + QStringLiteral(" KB");
    return QString::number(bytes) + QStringLiteral(" B");
}

QString phoneDueDaysText(const QDateTime &due, const QDateTime &now)
{
    const int days = daysUntil(due, now);
    // A past date has a negative count, and the sign is turned for the text: -2 reads "超期 2 天".
    // Zero has its own wording, so "剩 0 天" does not occur.
    if (days < 0)
        return QStringLiteral("超期 %1 天").arg(-days);
    if (days == 0)
        return QStringLiteral("今天到期");
    return QStringLiteral("剩 %1 天").arg(days);
}

std::optional<PhoneDueBadge> phoneDueBadgeOf(const Attachment &file, const QDateTime &now)
{
    // The order sets the priority. Without a due date there is no badge, even for a file flagged
    // done; done wins over ignored, and both win over the date, so a finished file that is past
    // due shows "已办结" and not its overdue days.
    if (!file.dueDate())
        return std::nullopt;
    if (file.doneFlag())
        return PhoneDueBadge{QStringLiteral("已办结"), PhoneDueKind::done};
    if (file.ignoreFlag())
        return PhoneDueBadge{QStringLiteral("已忽略"), PhoneDueKind::ignored};
    const std::optional<CabinetDueBucket> bucket = cabinetDueBucketOf(file, now);
    // A date that falls in no bucket gets no badge, though phoneDueDaysText() would have a text
    // for it.
    if (!bucket)
        return std::nullopt;
    // Any bucket other than overdue is shown as soon, so a new bucket would need its own case
    // here.
    return PhoneDueBadge{phoneDueDaysText(*file.dueDate(), now),
                         *bucket == CabinetDueBucket::overdue ? PhoneDueKind::overdue : PhoneDueKind::soon};
}

QString fmtDueShort(const QDateTime &date)
{
    return fmtMd(date);
}

QString phoneDueKindName(PhoneDueKind kind)
{
    // These strings travel to the views as the badge kind, so they must stay in step with what the
    // views compare against. Without a default label, compilers can warn about a kind that has no
    // case; a value outside the enum gives an empty string.
    switch (kind) {
    case PhoneDueKind::overdue:
        return QStringLiteral("overdue");
    case PhoneDueKind::soon:
        return QStringLiteral("soon");
    case PhoneDueKind::done:
        return QStringLiteral("done");
    case PhoneDueKind::ignored:
        return QStringLiteral("ignored");
    }
    return QString();
}
