// A timed run of a module record's attachments card at 400 x 860 over a record with N
// attachments (a third of them pictures on disk): the time from making the card to the first
// frame drawn with a tile, and the peak memory of the process. Run it once per size and
// compare; the two should stay close:
//   QT_QPA_PLATFORM=offscreen build-bench/bench/module_attachments_bench 1
//   QT_QPA_PLATFORM=offscreen build-bench/bench/module_attachments_bench 10000
#include "page_bench.h"
#include "core/db/app_database.h"
#include "core/db/attachments_table.h"
#include "core/db/module_items_table.h"
#include "core/db/task_dao.h"
#include "core/platform/preference_store.h"
#include "core/platform/timer_source.h"
#include "providers/provider_container.h"
#include "support/in_memory_credential_store.h"
#include "support/temp_home.h"
#include "support/wait_for.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

namespace {

const QDateTime kNow(QDate(2026, 3, 4), QTime(10, 0));

// One trip record with `count` attachments; every third one a small picture on disk.
qint64 seed(AppDatabase &db, const QString &picturesDir, int count)
{
    QDir().mkpath(picturesDir);
    QImage picture(160, 120, QImage::Format_RGB32);
    picture.fill(QColor(0x3F, 0x8C, 0xC9));
    const QString picturePath = picturesDir + QStringLiteral("/p.png");
    picture.save(picturePath, "PNG");
    const qint64 record = waitFor(db.taskDao().insertModuleItem(
        ModuleItemsCompanion::insert(WorkModule::trip, QStringLiteral("赴区应急局调研"), kNow, TaskStatus::progress)));
    waitFor(db.run([count, record, picturePath](SqlConnection &c) {
        c.transaction([&] {
            for (int i = 0; i < count; ++i) {
                const bool image = i % 3 == 0;
                AttachmentsCompanion file = AttachmentsCompanion::insert(image ? QStringLiteral("现场 %1.png").arg(i)
                                                                               : QStringLiteral("材料 %1.pdf").arg(i),
                                                                         image ? picturePath : QString());
                file.moduleItemId = record;
                file.isImage = image;
                file.createdAt = kNow.addSecs(-i);
                insertRow(c, file);
            }
        });
    }));
    return record;
}

const QByteArray kHost = R"(
import QtQuick
import Ledra

Item {
    id: page
    property real recordId: 0
    ModuleAttachmentsSection {
        x: 16
        y: 24
        width: page.width - 32
        moduleItemId: page.recordId
        module: "trip"
    }
}
)";

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10'000;
    ContainerHome fixture(kNow);
    TempHome &home = fixture.home;
    AppDatabase &db = fixture.db;
    const qint64 record = seed(db, home.filePath(QStringLiteral("pics")), count);
    const double seededMb = peakRssMb();

    fixture.makeContainer();
    ProviderContainer &container = *fixture.container;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ProviderContainer::install(&engine, &container);
    QQuickWindow window;
    window.resize(400, 860);
    bool framed = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { framed = true; });

    QElapsedTimer timer;
    timer.start();
    QQmlComponent component(&engine);
    component.setData(kHost, QUrl(QStringLiteral("qrc:/module_attachments_bench.qml")));
    std::unique_ptr<QQuickItem> page(qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({{QStringLiteral("recordId"), double(record)}})));
    if (!page) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    page->setParentItem(window.contentItem());
    page->setSize(QSizeF(400, 860));
    window.show();
    if (!spinUntil([&] { return hasShownItem(window.contentItem(), QLatin1String("module-attachment-")); })) {
        std::fprintf(stderr, "the card showed no tile\n");
        return 1;
    }
    framed = false;
    if (!spinUntil([&] { return framed; }))
        return 1;
    const qint64 firstFrameMs = timer.elapsed();

    std::printf("attachments of the record: %d\n", count);
    std::printf("card to its first frame with a tile: %lld ms\n", static_cast<long long>(firstFrameMs));
    std::printf("peak RSS: %.1f MB (%.1f MB before the card)\n", peakRssMb(), seededMb);
    return 0;
}
