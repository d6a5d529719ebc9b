#include "bare_list_window.h"

#include "startup_probe.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

struct Row
{
    qint64 id;
    QString name;
    qint64 deadline;
};

std::vector<Row> readRows(const QString &databaseFile)
{
    std::vector<Row> rows;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT id, name, deadline FROM tasks WHERE deleted_at IS NULL ORDER BY deadline", -1,
                           &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
            rows.push_back({sqlite3_column_int64(statement, 0),
                            QString::fromUtf8(name, sqlite3_column_bytes(statement, 1)),
                            sqlite3_column_int64(statement, 2)});
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

class RowModel : public QAbstractListModel
{
public:
    enum Role { idRole = Qt::UserRole, nameRole, deadlineRole };

    explicit RowModel(std::vector<Row> rows) : m_rows(std::move(rows)) {}

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const Row &row = m_rows[size_t(index.row())];
        switch (role) {
        case idRole:
            return row.id;
        case nameRole:
            return row.name;
        case deadlineRole:
            return QDateTime::fromSecsSinceEpoch(row.deadline).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        default:
            return {};
        }
    }

    QHash<int, QByteArray> roleNames() const override
    {
        return {{idRole, "taskId"}, {nameRole, "name"}, {deadlineRole, "deadline"}};
    }

private:
    std::vector<Row> m_rows;
};

const char kScene[] = R"(
import QtQuick
ListView {
    objectName: "tasksPage"
    model: rows
    reuseItems: true
    delegate: Item {
        required property var taskId
        required property string name
        required property string deadline
        objectName: "tl-row-" + taskId
        width: ListView.view.width
        height: 64
        Text { x: 16; y: 10; text: parent.name; font.pixelSize: 15 }
        Text { x: 16; y: 36; text: parent.deadline; font.pixelSize: 12; color: "gray" }
    }
}
)";

}  // namespace

int runBareListWindow(const QString &databaseFile)
{
    const StartupProbe::Options options = StartupProbe::Options::fromEnvironment();
    RowModel model(readRows(databaseFile));

    QQmlEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("rows"), &model);
    QQmlComponent component(&engine);
    component.setData(kScene, QUrl(QStringLiteral("bare_list.qml")));
    // Declared before the window so that it outlives the window's render thread.
    std::unique_ptr<StartupProbe> probe;
    QQuickWindow window;
    probe = std::make_unique<StartupProbe>(window, options.mode,
                                           [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
    std::unique_ptr<QQuickItem> list(qobject_cast<QQuickItem *>(component.create()));
    if (!list) {
        qWarning("%s", qPrintable(component.errorString()));
        return 1;
    }
    list->setParentItem(window.contentItem());
    window.setColor(Qt::white);
    window.resize(options.windowSize.value_or(QSize(400, 860)));
    list->setSize(window.size());
    window.show();
    const int code = QGuiApplication::exec();
    // The items go before the window does.
    list.reset();
    return code;
}
