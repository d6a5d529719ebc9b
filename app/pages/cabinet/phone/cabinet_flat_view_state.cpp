#include "pages/cabinet/phone/cabinet_flat_view_state.h"

#include "core/auth/auth_controller.h"
#include "core/db/app_database.h"
#include "core/db/attachments_table.h"
#include "core/db/cabinet_tags_table.h"
#include "core/db/task_dao.h"
#include "core/tasks/task_search.h"
#include "core/utils/date_utils.h"
#include "providers/page_providers.h"
#include "providers/provider_container.h"

#include <QUrl>

CabinetFlatLine cabinetFlatLineOf(const Attachment &file, const CabinetPictureUrl &pictureUrl)
{
    CabinetFlatLine line;
    line.id = file.id();
    line.name = file.name();
    line.dateText = fmtMd(file.createdAt());
    const QString tags = file.tags().trimmed();
    if (!tags.isEmpty() && tags != QLatin1String("[]"))
        line.tags = parseAttachmentTags(file.tags());
    if (pictureUrl)
        line.thumbUrl = pictureUrl(file);
    else if (file.isImage() && !file.path().isEmpty() && !file.path().startsWith(QLatin1String("data:")))
        line.thumbUrl = QUrl::fromLocalFile(file.path()).toString();
    return line;
}

QVariant CabinetFlatListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == IdRole)
        return double(m_rows[index.row()].id);
    const CabinetFlatLine &line = lineAt(index.row());
    switch (role) {
    case NameRole:
        return line.name;
    case DateTextRole:
        return line.dateText;
    case TagsRole:
        return line.tags;
    case ThumbUrlRole:
        return line.thumbUrl;
    default:
        return {};
    }
}

const CabinetFlatLine &CabinetFlatListModel::lineAt(int row) const
{
    const CabinetFlatRow &entry = m_rows[row];
    if (!entry.texts)
        entry.texts = std::make_shared<const CabinetFlatLine>(cabinetFlatLineOf(*entry.file, m_pictureUrl));
    return *entry.texts;
}

void CabinetFlatListModel::refreshPictures()
{
    if (m_rows.size() == 0)
        return;
    for (const CabinetFlatRow &row : m_rows.entries())
        row.texts.reset();
    emit dataChanged(index(0), index(m_rows.size() - 1), {ThumbUrlRole});
}

QList<CabinetFlatLine> CabinetFlatListModel::lines() const
{
    QList<CabinetFlatLine> all;
    all.reserve(m_rows.size());
    for (int row = 0; row < m_rows.size(); ++row)
        all.append(lineAt(row));
    return all;
}

QHash<int, QByteArray> CabinetFlatListModel::roleNames() const
{
    return {{IdRole, "fileId"},
            {NameRole, "name"},
            {DateTextRole, "dateText"},
            {TagsRole, "tags"},
            {ThumbUrlRole, "thumbUrl"}};
}

CabinetFlatViewState::CabinetFlatViewState(QObject *parent) : QObject(parent), m_files(this) {}

void CabinetFlatViewState::componentComplete()
{
    if (!m_providers) {
        if (ProviderContainer *providers = installedProviders(this))
            attach(*providers);
    }
}

void CabinetFlatViewState::attach(ProviderContainer &providers)
{
    m_providers = &providers;
    QPointer<ProviderContainer> pictures(&providers);
    m_files.usePictureUrl([pictures](const Attachment &file) {
        return pictures ? pictures->account().attachmentPictureUrl(file) : QString();
    });
    // A picture kept only on the service shows while someone is signed in.
    if (AuthController *auth = providers.account().authStateProvider())
        connect(auth, &AuthController::stateChanged, this, [this] { m_files.refreshPictures(); });
    connect(&providers.tasks().allAttachmentsProvider(), &ProviderNotifier::changed, this, [this] { rebuild(); });
    connect(&providers.cabinet().cabinetTagsProvider(), &ProviderNotifier::changed, this, [this] { readTags(); });
    readTags();
    rebuild();
}

void CabinetFlatViewState::setSearch(const QString &search)
{
    if (search == m_search)
        return;
    m_search = search;
    apply();
}

void CabinetFlatViewState::setSelectedTag(const QString &tag)
{
    if (tag == m_tag)
        return;
    m_tag = tag;
    apply();
}

QString CabinetFlatViewState::countText() const
{
    return QStringLiteral("共 %1 份").arg(m_files.rowCount());
}

QString CabinetFlatViewState::emptyTitle() const
{
    return filtered() ? QStringLiteral("没有匹配的文件") : QStringLiteral("文件柜还是空的");
}

QString CabinetFlatViewState::emptyHint() const
{
    return filtered() ? QStringLiteral("换个搜索词或标签试试")
                      : QStringLiteral("用上方「拍照 / 相册 / 文件」收录第一份文件");
}

void CabinetFlatViewState::readTags()
{
    if (!m_providers)
        return;
    QStringList names;
    for (const CabinetTag &tag : m_providers->cabinet().cabinetTagsProvider().valueOrEmpty())
        names.append(tag.name());
    if (names == m_tags)
        return;
    m_tags = names;
    emit tagsChanged();
}

void CabinetFlatViewState::rebuild()
{
    if (!m_providers)
        return;
    StreamProvider<std::vector<Attachment>> &files = m_providers->tasks().allAttachmentsProvider();
    m_loading = files.isLoading();
    apply();
}

void CabinetFlatViewState::apply()
{
    if (m_providers) {
        const std::vector<Attachment> &all = m_providers->tasks().allAttachmentsProvider().valueOrEmpty();
        const std::vector<Attachment> shown =
            filterCabinetFiles(all, m_search, m_tag.isEmpty() ? std::nullopt : std::optional<QString>(m_tag));
        QList<CabinetFlatRow> rows;
        rows.reserve(qsizetype(shown.size()));
        for (const Attachment &file : shown)
            rows.append(CabinetFlatRow{file.id(), file, {}});
        m_files.replace(rows);
    }
    emit listChanged();
}

void CabinetFlatViewState::addTag(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !m_providers)
        return;
    m_providers->foundation().dbProvider().taskDao().addCabinetTag(trimmed);
}

void CabinetFlatViewState::removeTag(const QString &name)
{
    if (!m_providers)
        return;
    if (m_tag == name)
        setSelectedTag(QString());
    m_providers->foundation().dbProvider().taskDao().removeCabinetTag(name);
}

QString CabinetFlatViewState::removePrompt(const QString &name) const
{
    return QStringLiteral("删除「") + name + QStringLiteral("」？文件本身不受影响。");
}
