/*
 * Keeps work categories, departments, the user profile and the document and notify templates as
 * encoded texts, one row per key in the settings table. Reads go through settingValue, which tells
 * a missing row from a stored text, and writes through upsertSetting, which replaces the whole
 * text of a key. The streams go through watchSetting, which decodes the row with the function it
 * is given. The two bootstrap methods read and write in one transaction, so that a save cannot
 * fall in between and be overwritten.
 */
#include "core/db/task_dao.h"
#include "core/db/typed_table.h"
#include "core/rules/work_categories.h"

namespace {

const QString &settingsTable()
{
    return AppSettingsTable::schema().name;
}

std::optional<QString> settingValue(SqlConnection &connection, const QString &key)
{
    // An empty result says that no row has the key; a row that holds an empty text still counts as
    // present.
    if (const auto row = selectRow<AppSettingsTable>(connection, QStringLiteral("WHERE key = ?"), {key}))
        return row->value();
    return std::nullopt;
}

void upsertSetting(SqlConnection &connection, const QString &key, const QString &value)
{
    upsertRow(connection, AppSettingsCompanion::insert(key, value));
}

}  // namespace

// The template is defined here, so it can be instantiated only from this file unless it is
// instantiated explicitly. The stream keeps copies of key and map, so whatever map points to must
// live as long as the stream.
template<class T>
Stream<T> TaskDao::watchSetting(const QString &key, std::function<T(const std::optional<QString> &)> map)
{
    return m_db.watch({settingsTable()}, [key, map](SqlConnection &c) { return map(settingValue(c, key)); });
}

QFuture<void> TaskDao::writeSetting(const QString &key, const QString &value)
{
    return m_db.run([key, value](SqlConnection &c) { upsertSetting(c, key, value); });
}

// ---- Work categories and departments --------------------------------------------------

Stream<QStringList> TaskDao::watchAllCategories()
{
    return watchSetting<QStringList>(QString::fromUtf8(kWorkCategoriesSettingKey), categoriesOfRow);
}

QFuture<void> TaskDao::ensureCategoriesBootstrap()
{
    const QString key = QString::fromUtf8(kWorkCategoriesSettingKey);
    return m_db.run([key](SqlConnection &c) {
        c.transaction([&] {
            // An empty result from categoriesRowAfterBootstrap means that the stored row is fine
            // as it is, and nothing is written.
            if (const auto rewritten = categoriesRowAfterBootstrap(settingValue(c, key)))
                upsertSetting(c, key, *rewritten);
        });
    });
}

QFuture<void> TaskDao::saveCustomCategories(const QStringList &names)
{
    return writeSetting(QString::fromUtf8(kWorkCategoriesSettingKey), encodeCustomCategories(names));
}

// Saves the new category list and moves the tasks from one category to the other, both or neither.
// The result is the number of tasks moved: 0 when no task had the old category, though the list is
// saved all the same. Tasks with deleted_at set move too, since the condition looks at the
// category alone.
QFuture<int> TaskDao::saveCategoriesMovingTasks(const QStringList &names, const QString &from, const QString &to)
{
    const QString key = QString::fromUtf8(kWorkCategoriesSettingKey);
    const QString document = encodeCustomCategories(names);
    // Only these two columns are present, so the rest of each task stays; all moved tasks share
    // one update time.
    const TasksCompanion changes{.category = to, .updatedAt = m_db.clock().now()};
    return m_db.run([key, document, from, changes](SqlConnection &c) {
        int moved = 0;
        c.transaction([&] {
            upsertSetting(c, key, document);
            moved = updateRows(c, changes, QStringLiteral("category = ?"), {from});
        });
        return moved;
    });
}

Stream<QStringList> TaskDao::watchDepartments()
{
    return watchSetting<QStringList>(
        QString::fromUtf8(kDepartmentsSettingKey),
        [](const std::optional<QString> &value) { return value ? decodeDepartments(*value) : QStringList(); });
}

QFuture<void> TaskDao::saveDepartments(const QStringList &names)
{
    return writeSetting(QString::fromUtf8(kDepartmentsSettingKey), encodeDepartments(names));
}

// ---- User profile ---------------------------------------------------------------------

namespace {

// Empty both when there is no row and when decode yields no profile, so callers cannot tell the
// two apart.
std::optional<UserProfileKv> profileOfRow(const std::optional<QString> &value)
{
    return value ? UserProfileKv::decode(*value) : std::nullopt;
}

}  // namespace

QFuture<std::optional<UserProfileKv>> TaskDao::getUserProfileKv()
{
    const QString key = QString::fromUtf8(kUserProfileSettingKey);
    return m_db.run([key](SqlConnection &c) { return profileOfRow(settingValue(c, key)); });
}

Stream<std::optional<UserProfileKv>> TaskDao::watchUserProfileKv()
{
    return watchSetting<std::optional<UserProfileKv>>(QString::fromUtf8(kUserProfileSettingKey), profileOfRow);
}

QFuture<void> TaskDao::saveUserProfileKv(const UserProfileKv &profile)
{
    return writeSetting(QString::fromUtf8(kUserProfileSettingKey), profile.encode());
}

// ---- Document and notify templates ----------------------------------------------------

QFuture<void> TaskDao::ensureDocTemplatesBootstrap()
{
    const QString key = QString::fromUtf8(kDocTemplatesSettingKey);
    return m_db.run([key](SqlConnection &c) {
        c.transaction([&] {
            // Only a missing row is filled: a user who has saved an empty list does not get the
            // built-in templates back.
            if (!settingValue(c, key))
                upsertSetting(c, key, encodeDocTemplates(builtinDocTemplates()));
        });
    });
}

Stream<QList<DocTemplate>> TaskDao::watchDocTemplates()
{
    // Entries without an id get a fresh one from the clock while decoding.
    const Clock *clock = &m_db.clock();
    // The clock is captured as a pointer, so it must outlive the stream.
    return watchSetting<QList<DocTemplate>>(
        QString::fromUtf8(kDocTemplatesSettingKey),
        [clock](const std::optional<QString> &value) { return docTemplatesOfRow(value, *clock); });
}

QFuture<void> TaskDao::saveDocTemplates(const QList<DocTemplate> &templates)
{
    return writeSetting(QString::fromUtf8(kDocTemplatesSettingKey), encodeDocTemplates(templates));
}

Stream<QList<NotifyTemplate>> TaskDao::watchNotifyTemplates()
{
    return watchSetting<QList<NotifyTemplate>>(
        QString::fromUtf8(kNotifyTemplatesSettingKey), [](const std::optional<QString> &value) {
            return value ? decodeNotifyTemplates(*value) : QList<NotifyTemplate>();
        });
}

QFuture<void> TaskDao::saveNotifyTemplates(const QList<NotifyTemplate> &templates)
{
    return writeSetting(QString::fromUtf8(kNotifyTemplatesSettingKey), encodeNotifyTemplates(templates));
}
