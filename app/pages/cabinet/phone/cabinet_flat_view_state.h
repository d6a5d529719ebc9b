#pragma once

#include "app_export.h"
#include "core/db/attachments_table.h"
#include "design_system/keyed_list_model.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ProviderContainer;

// One file of the flat cabinet list as its row draws it, made when a view first shows it.
struct CabinetFlatLine
{
    qint64 id = 0;
    QString name;
    // "MM-dd" of the day it was added.
    QString dateText;
    QStringList tags;
    // The picture's address, for a picture that can be shown; empty otherwise.
    QString thumbUrl;

    bool operator==(const CabinetFlatLine &) const = default;
};

// How a row finds its picture's address: the file on this device, or for a picture kept only
// on the service "image://remote/<id>" (AccountProviders::attachmentPictureUrl).
using CabinetPictureUrl = std::function<QString(const Attachment &)>;

// The row's texts; without `pictureUrl` the picture is the stored file on this device.
LEDRA_APP_EXPORT CabinetFlatLine cabinetFlatLineOf(const Attachment &file, const CabinetPictureUrl &pictureUrl = {});

// A row of the flat cabinet list: the file as stored, and its texts once a view asked for
// them (kept until the diff replaces the row because the file changed).
struct CabinetFlatRow
{
    qint64 id = 0;
    std::optional<Attachment> file;
    mutable std::shared_ptr<const CabinetFlatLine> texts;

    bool operator==(const CabinetFlatRow &other) const { return id == other.id && file == other.file; }
};

inline qint64 keyedListKey(const CabinetFlatRow &row)
{
    return row.id;
}

class LEDRA_APP_EXPORT CabinetFlatListModel : public KeyedListModel
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, DateTextRole, TagsRole, ThumbUrlRole };

    explicit CabinetFlatListModel(QObject *parent = nullptr) : KeyedListModel(parent), m_rows(this) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows.size(); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void replace(const QList<CabinetFlatRow> &rows) { m_rows.replace(rows); }
    const QList<CabinetFlatRow> &rows() const { return m_rows.entries(); }
    // The texts of a row, made on the first call and kept until the row changes.
    const CabinetFlatLine &lineAt(int row) const;
    // Every row's texts, made now; for checks, the views read data().
    QList<CabinetFlatLine> lines() const;
    // Where the rows' pictures come from from now on.
    void usePictureUrl(CabinetPictureUrl pictureUrl) { m_pictureUrl = std::move(pictureUrl); }
    // The pictures' addresses are made again (after a sign-in or a sign-out).
    void refreshPictures();

private:
    KeyedRows<CabinetFlatRow> m_rows;
    CabinetPictureUrl m_pictureUrl;
};

// The flat cabinet list of the page "/cabinet": every attachment of no task, newest first,
// narrowed by the search text (file name or a tag, case ignored) and the selected tag, with
// the cabinet's tags as chips and the tag dialogs' writes. Search and tag live as long as the
// view. Search and tag choose among the stored rows; a row's texts are made by the model when
// a view first shows it.
class LEDRA_APP_EXPORT CabinetFlatViewState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY listChanged)
    // Empty: "全部".
    Q_PROPERTY(QString selectedTag READ selectedTag WRITE setSelectedTag NOTIFY listChanged)
    // The cabinet tags' names, oldest first.
    Q_PROPERTY(QStringList tags READ tags NOTIFY tagsChanged)
    // The tags a collected file gets: the selected tag alone, or none.
    Q_PROPERTY(QStringList defaultTags READ defaultTags NOTIFY listChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY listChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY listChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY listChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY listChanged)
    Q_PROPERTY(QString emptyHint READ emptyHint NOTIFY listChanged)
    Q_PROPERTY(CabinetFlatListModel *files READ files CONSTANT)

public:
    explicit CabinetFlatViewState(QObject *parent = nullptr);

    void attach(ProviderContainer &providers);
    void classBegin() override {}
    void componentComplete() override;

    QString search() const { return m_search; }
    void setSearch(const QString &search);
    QString selectedTag() const { return m_tag; }
    void setSelectedTag(const QString &tag);
    QStringList tags() const { return m_tags; }
    QStringList defaultTags() const { return m_tag.isEmpty() ? QStringList() : QStringList{m_tag}; }
    QString countText() const;
    bool empty() const { return m_files.rowCount() == 0; }
    bool loading() const { return m_loading; }
    bool filtered() const { return !m_search.trimmed().isEmpty() || !m_tag.isEmpty(); }
    QString emptyTitle() const;
    QString emptyHint() const;
    CabinetFlatListModel *files() { return &m_files; }

    // "创建" of "新建标签": the trimmed name becomes a cabinet tag; blank names are ignored.
    Q_INVOKABLE void addTag(const QString &name);
    // "删除" of "删除标签": clears the selection when it is that tag, then removes the tag row.
    // The files keep their stored tags.
    Q_INVOKABLE void removeTag(const QString &name);
    // "删除「name」？文件本身不受影响。"
    Q_INVOKABLE QString removePrompt(const QString &name) const;

signals:
    void listChanged();
    void tagsChanged();

private:
    void rebuild();
    void apply();
    void readTags();

    QPointer<ProviderContainer> m_providers;
    QString m_search;
    QString m_tag;
    QStringList m_tags;
    bool m_loading = true;
    CabinetFlatListModel m_files;
};
