// Drives the real desktop file manager at 1280 wide over a fixture cabinet: the tree and the
// breadcrumb, the view switch, the search, the file menu with a move, the due dialog and the
// detail pane; and renders it for the gallery in light and dark and in its narrow form.
#include "fm_fixture.h"
#include "pages/cabinet/folder_chain.h"
#include "support/qt_test_main.h"
#include "support/screen_scene.h"

#include "app/find_item.h"
#include "pages/cabinet/desktop/fm_view_state.h"
#include "pages/cabinet/desktop/fm_selection.h"
#include "pages/cabinet/shared/collect_sheet_state.h"
#include "support/fake_device_services.h"
#include "support/screens_dir.h"
#include "design_system/app_toast.h"
#include "design_system/theme.h"

#include <QDir>
#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

class Scene : public ScreenSceneOn<FmFixture>
{
public:
    Scene(int width = 1280, int height = 800, bool dark = false) : ScreenSceneOn(width, height, dark) {}

    // A cabinet worth looking at: folders two levels deep, files with tags, stars, red flags
    // and due dates.
    void fill()
    {
        contracts = addFolder(u8("合同"), kRoot);
        const QString hr = addFolder(u8("人事"), kRoot);
        waitFor(cabinet().toggleFolderRed(hr));
        addFolder(u8("2026 年"), contracts);
        addFolder(u8("空文件夹"), kRoot);
        waitFor(db.taskDao().addCabinetTag(u8("依据")));
        waitFor(db.taskDao().addCabinetTag(u8("财务")));
        report = addFile(u8("第3次会议纪要.docx"), std::nullopt,
                         {.createdAt = kNow.addDays(-3), .dueDate = kNow.addDays(2)});
        waitFor(db.taskDao().updateAttachmentTags(report, {u8("依据"), u8("会议"), u8("纪要"), u8("三月")}));
        const qint64 budget =
            addFile(u8("预算表.xlsx"), std::nullopt, {.createdAt = kNow.addDays(-12), .dueDate = kNow.addDays(-1)});
        waitFor(cabinet().recordOpen(budget));
        waitFor(cabinet().toggleStar(budget));
        const qint64 urgent = addFile(u8("上级来文.pdf"), std::nullopt, {.createdAt = kNow.addDays(-1)});
        waitFor(cabinet().toggleRed(urgent));
        addFile(u8("现场照片.jpg"), std::nullopt, {.createdAt = kNow.addDays(-5)}, true);
        addFile(u8("通讯录.txt"), std::nullopt, {.createdAt = kNow.addDays(-30)});
        addFile(u8("劳动合同.pdf"), contracts);
    }

    // The desktop file manager on the page's background, once the cabinet's root is in its tree.
    bool load()
    {
        if (!ScreenSceneOn::load(QStringLiteral("pages/cabinet/desktop/FileManagerDesktopView.qml")))
            return false;
        QQmlComponent backgroundComponent(
            &engine, QUrl(QStringLiteral("qrc:/qt/qml/Ledra/design_system/AppPageBackground.qml")));
        if (auto *background = qobject_cast<QQuickItem *>(backgroundComponent.create())) {
            background->setParentItem(window.contentItem());
            background->setSize(QSizeF(width(), height()));
            background->setZ(-1);
        }
        return waitShown(QStringLiteral("fm-tree-node-cabinet-root"));
    }

    // Clicks the named item at `at` in it (its middle by default), where it is laid out.
    bool click(const QString &name, Qt::MouseButton button = Qt::LeftButton, QPointF at = {-1, -1})
    {
        if (!waitShown(name) || !waitPolished()) {
            qWarning("no item %s", qPrintable(name));
            return false;
        }
        QQuickItem *target = item(name);
        if (at.x() < 0)
            at = QPointF(target->width() / 2, target->height() / 2);
        QTest::mouseClick(&window, button, {}, target->mapToScene(at).toPoint());
        return true;
    }

    void type(const QString &name, const QString &value)
    {
        QQuickItem *field = item(name);
        QVERIFY2(field, qPrintable(name));
        field->forceActiveFocus();
        QInputMethodEvent event;
        event.setCommitString(value);
        QCoreApplication::sendEvent(field, &event);
    }

    QStringList toastTexts() const
    {
        QStringList texts;
        collectToasts(window.contentItem(), texts);
        return texts;
    }
    static void collectToasts(QQuickItem *at, QStringList &texts)
    {
        for (QQuickItem *child : at->childItems()) {
            if (child->objectName() == QLatin1String("toastMessage"))
                texts << child->property("text").toString();
            collectToasts(child, texts);
        }
    }
    static QString u8(const char *text) { return QString::fromUtf8(text); }

    QString contracts;
    qint64 report = 0;
};

}  // namespace

class FileManagerPageTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(QDir().mkpath(screensDir()));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void aFreshCabinetShowsTheRootAndTheEmptyHint()
    {
        Scene scene;
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.text(QStringLiteral("fm-breadcrumb-0")), Scene::u8("文件柜"));
        QVERIFY(scene.item(QStringLiteral("fm-empty-hint")));
        QVERIFY(!scene.item(QStringLiteral("fm-due-banner")));
        QVERIFY(scene.item(QStringLiteral("fm-folder-info")));
        QVERIFY(scene.shot(QStringLiteral("file-manager-empty-1280")));
    }

    void theTreeBreadcrumbViewSwitchAndSearchDriveTheList()
    {
        Scene scene;
        scene.fill();
        QVERIFY(scene.load());
        QTRY_VERIFY(scene.item(QStringLiteral("fm-file-row-%1").arg(scene.report)));
        QVERIFY(scene.item(QStringLiteral("fm-table-basic")));
        QVERIFY(scene.item(QStringLiteral("fm-due-banner")));
        // One alarm mark: the banner's icon, not a second one in its title.
        QVERIFY(scene.text(QStringLiteral("fm-due-title")).startsWith(Scene::u8("到期文件（")));
        QCOMPARE(scene.text(QStringLiteral("fm-section-files")), Scene::u8("📄 文件（5）"));
        QVERIFY(scene.shot(QStringLiteral("file-manager-1280")));

        QVERIFY(scene.click(QStringLiteral("fm-view-indexed")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-table-header-index")));
        QVERIFY(scene.click(QStringLiteral("fm-view-thumb")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-thumb-grid")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-thumb-card-%1").arg(scene.report)));
        QVERIFY(scene.shot(QStringLiteral("file-manager-thumbs-1280")));
        QVERIFY(scene.click(QStringLiteral("fm-view-basic")));

        scene.type(QStringLiteral("fm-search-field"), QStringLiteral("xlsx"));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-section-files")), Scene::u8("📄 文件（1）"));
        scene.type(QStringLiteral("fm-search-field"), QStringLiteral("nomatch"));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-section-files")), Scene::u8("📄 文件（0）"));

        QVERIFY(scene.click(QStringLiteral("fm-subfolder-card-%1").arg(scene.contracts)));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-breadcrumb-1")), Scene::u8("合同"));
        QVERIFY(scene.click(QStringLiteral("fm-breadcrumb-0")));
        QTRY_VERIFY(!scene.item(QStringLiteral("fm-breadcrumb-1")));
    }

    void theFileMenuMovesAFileAndSaysSoOnlyAfterwards()
    {
        Scene scene;
        scene.fill();
        QVERIFY(scene.load());
        const QString row = QStringLiteral("fm-file-row-%1").arg(scene.report);
        QTRY_VERIFY(scene.item(row));
        QVERIFY(scene.click(row, Qt::RightButton));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-ctx-move")));
        QVERIFY(scene.shot(QStringLiteral("file-manager-menu-1280")));
        QVERIFY(scene.click(QStringLiteral("fm-ctx-move")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-move-node-%1").arg(scene.contracts)));
        QCOMPARE(scene.item(QStringLiteral("fm-move-ok"))->isEnabled(), false);
        QVERIFY(scene.click(QStringLiteral("fm-move-node-%1").arg(scene.contracts)));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-move-ok"))->isEnabled());
        QVERIFY(scene.click(QStringLiteral("fm-move-ok")));
        QTRY_VERIFY(scene.hasToast(Scene::u8("已移动「第3次会议纪要.docx」")));
        QTRY_VERIFY(!scene.item(row));
    }

    void aRightClickInTheCornerKeepsTheMenuInsideTheWindow()
    {
        Scene scene;
        scene.fill();
        QVERIFY(scene.load());
        const QString row = QStringLiteral("fm-file-row-%1").arg(scene.report);
        QTRY_VERIFY(scene.item(row));
        QQuickItem *target = scene.item(row);
        QVERIFY(scene.click(row, Qt::RightButton, QPointF(target->width() - 4, target->height() / 2)));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-ctx-delete")));
        for (const char *entry : {"fm-ctx-open", "fm-ctx-delete"}) {
            QQuickItem *shown = scene.item(QString::fromLatin1(entry));
            const QRectF box = shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
            QVERIFY2(QRectF(0, 0, 1280, 800).contains(box), entry);
        }
    }

    void theDetailPaneAndTheDueDialogWorkOnTheSelectedFile()
    {
        Scene scene;
        scene.fill();
        QVERIFY(scene.load());
        const QString row = QStringLiteral("fm-file-row-%1").arg(scene.report);
        QTRY_VERIFY(scene.item(row));
        QVERIFY(scene.click(row));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-detail-info")));
        QCOMPARE(scene.text(QStringLiteral("fm-detail-name")), Scene::u8("第3次会议纪要.docx"));
        QVERIFY(scene.shot(QStringLiteral("file-manager-detail-1280")));
        QVERIFY(scene.click(QStringLiteral("fm-detail-tab-history")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-detail-history")));
        QVERIFY(scene.click(QStringLiteral("fm-detail-tab-info")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-due-set")));
        QVERIFY(scene.click(QStringLiteral("fm-due-set")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-due-dialog")));
        QVERIFY(scene.click(QStringLiteral("fm-due-quick-2")));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-due-pending")), QStringLiteral("2026-03-27"));
        QVERIFY(scene.shot(QStringLiteral("file-manager-due-dialog-1280")));
        QVERIFY(scene.click(QStringLiteral("fm-due-ok")));
        QTRY_VERIFY(scene.hasToast(Scene::u8("已设置办理期限 2026-03-27")));
        QTRY_VERIFY(!scene.item(QStringLiteral("fm-due-dialog")));
    }

    // In December the due dialog's picker goes on to next year's January and the file is
    // due on that day of next year.
    void aDueDateInJanuaryIsPickedInDecember()
    {
        Scene scene(1440, 900);
        scene.clock.setNow(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        const qint64 file =
            scene.addFile(Scene::u8("年度考核表.xlsx"), std::nullopt,
                          {.createdAt = scene.clock.now(), .dueDate = QDateTime(QDate(2026, 12, 18), QTime(0, 0))});
        QVERIFY(scene.load());
        const QString row = QStringLiteral("fm-file-row-%1").arg(file);
        QTRY_VERIFY(scene.item(row));
        QVERIFY(scene.click(row));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-due-set")));
        QVERIFY(scene.click(QStringLiteral("fm-due-set")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-due-pick")));
        QVERIFY(scene.click(QStringLiteral("fm-due-pick")));
        QTRY_COMPARE(scene.text(QStringLiteral("ccp-title")), QStringLiteral("12月18日 周五"));
        QVERIFY(scene.click(QStringLiteral("ccp-next-month")));
        QTRY_VERIFY(scene.item(QStringLiteral("m2027-0")));
        QVERIFY(scene.waitPickerMonth(2027, 0));  // the month grids' slide, December's grid gone
        QVERIFY(scene.click(QStringLiteral("ccp-day-11")));
        QTRY_COMPARE(scene.text(QStringLiteral("ccp-title")), QStringLiteral("2027年1月11日 周一"));
        QVERIFY(scene.click(QStringLiteral("ccp-ok")));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-due-pending")), QStringLiteral("2027-01-11"));
        QVERIFY(scene.click(QStringLiteral("fm-due-ok")));
        QTRY_VERIFY(scene.hasToast(Scene::u8("已设置办理期限 2027-01-11")));
        const std::optional<Attachment> stored = waitFor(scene.db.taskDao().getAttachment(file));
        QVERIFY(stored);
        QCOMPARE(stored->dueDate().value_or(QDateTime()), QDateTime(QDate(2027, 1, 11), QTime(0, 0)));
    }

    void aTagChipFiltersTheListAndIsOfferedToTheCollectSheet()
    {
        Scene scene;
        scene.fill();
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.text(QStringLiteral("fm-section-files")), Scene::u8("📄 文件（5）"));
        QVERIFY(scene.click(Scene::u8("fm-tag-chip-依据")));
        QTRY_COMPARE(scene.text(QStringLiteral("fm-section-files")), Scene::u8("📄 文件（1）"));
        QVERIFY(scene.click(QStringLiteral("fm-collect-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("collect-sheet")));
        QCOMPARE(scene.item(QStringLiteral("collect-sheet"))->property("defaultTags").toStringList(),
                 QStringList{Scene::u8("依据")});
        QVERIFY(scene.shot(QStringLiteral("file-manager-collect-1280")));
    }

    // "收录" with a folder open files into that folder and says so; from the root into the root.
    void collectingFilesIntoTheOpenFolderAndTheToastNamesIt()
    {
        Scene scene;
        const QString folder = scene.addFolder(Scene::u8("2026年公文"), FmFixture::kRoot);
        QVERIFY(scene.load());
        FakeFileOpenPicker files;
        struct Case
        {
            QString node;
            QString fileName;
            std::optional<QString> storedFolder;
            QString toast;
        };
        const Case cases[] = {
            {folder, Scene::u8("转发通知.pdf"), folder, Scene::u8("已收录到「2026年公文」")},
            {FmFixture::kRoot, Scene::u8("会议纪要.docx"), std::nullopt, Scene::u8("已收录到「文件柜」")},
        };
        for (const Case &c : cases) {
            QVERIFY(scene.click(QStringLiteral("fm-tree-node-") + c.node));
            QTRY_COMPARE(FmViewState::of(*scene.container).fmSelectedFolderProvider().value(), c.node);
            QVERIFY(scene.click(QStringLiteral("fm-collect-btn")));
            QTRY_VERIFY(scene.item(QStringLiteral("collect-sheet")));
            auto *sheet = scene.item(QStringLiteral("collect-sheet"))->findChild<CollectSheetState *>();
            QVERIFY(sheet);
            sheet->useFiles(files);
            files.next = PickedFile{c.fileName, QByteArray("bytes")};
            QVERIFY(scene.click(QStringLiteral("collect-file")));
            QTRY_VERIFY2(scene.hasToast(c.toast), qPrintable(scene.toastTexts().join(QLatin1Char('|'))));
            std::optional<Attachment> stored;
            for (const Attachment &row : waitFor(scene.db.taskDao().getAllAttachments())) {
                if (row.name() == c.fileName)
                    stored = row;
            }
            QVERIFY(stored);
            QCOMPARE(stored->folderId(), c.storedFolder);
            // The list of the open folder shows it.
            QTRY_VERIFY(scene.item(QStringLiteral("fm-file-row-%1").arg(stored->id())));
        }
    }

    void foldersAreMadeFromTheTreeAndDeletedFromTheirMenuWithAWarning()
    {
        Scene scene;
        QVERIFY(scene.load());
        QVERIFY(scene.click(QStringLiteral("fm-tree-new-btn")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-name-dialog")));
        QVERIFY(scene.click(QStringLiteral("fm-name-ok")));
        QTRY_VERIFY(scene.hasToast(Scene::u8("名称不能为空")));
        QVERIFY(scene.item(QStringLiteral("fm-name-dialog")));
        scene.type(QStringLiteral("fm-name-field"), Scene::u8("档案"));
        QVERIFY(scene.click(QStringLiteral("fm-name-ok")));
        QTRY_VERIFY(!scene.item(QStringLiteral("fm-name-dialog")));
        QTRY_COMPARE(scene.container->cabinet().foldersProvider().valueOrEmpty().size(), size_t(2));
        QString id;
        for (const Folder &folder : scene.container->cabinet().foldersProvider().valueOrEmpty()) {
            if (folder.id() != FmFixture::kRoot)
                id = folder.id();
        }
        scene.addFolder(Scene::u8("子"), id);
        const QString node = QStringLiteral("fm-tree-node-") + id;
        QTRY_VERIFY(scene.item(node));
        QVERIFY(scene.click(node, Qt::RightButton));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-ctx-delete")));
        QVERIFY(scene.click(QStringLiteral("fm-ctx-delete")));
        QTRY_VERIFY(scene.item(QStringLiteral("fm-delete-folder-warning")));
        QVERIFY(scene.shot(QStringLiteral("file-manager-delete-folder-1280")));
        QVERIFY(scene.click(QStringLiteral("fm-delete-folder-ok")));
        QTRY_VERIFY2(scene.hasToast(Scene::u8("已删除「档案」（0 个文件）")), qPrintable(scene.toastTexts().join('|')));
        QTRY_VERIFY(!scene.item(node));
    }

    void aChainOfFortyThousandFoldersOpensDownToTheDeepestOne()
    {
        Scene scene;
        const QString bottom = addFolderChain(scene.db, 40'000);
        QVERIFY(scene.settle());
        fmSelectFolder(*scene.container, bottom,
                       indexFoldersById(scene.container->cabinet().foldersProvider().valueOrEmpty()));
        QVERIFY(scene.load());
        QTRY_COMPARE(scene.item(QStringLiteral("fm-breadcrumb"))->property("count").toInt(), 40'001);
        QTRY_COMPARE(scene.item(QStringLiteral("fm-tree"))->property("count").toInt(), 40'001);
        // The path ends in sight with the open folder, whole.
        QTRY_COMPARE(scene.text(QStringLiteral("fm-breadcrumb-40000")), Scene::u8("层39999"));
        QQuickItem *crumbs = scene.item(QStringLiteral("fm-breadcrumb"));
        QQuickItem *open = scene.item(QStringLiteral("fm-breadcrumb-40000"));
        QVERIFY(open->mapToItem(crumbs, QPointF(open->width(), 0)).x() <= crumbs->width() + 0.5);
        QVERIFY(scene.item(QStringLiteral("fm-folder-info")));
        QVERIFY(scene.shot(QStringLiteral("file-manager-deep-1280")));
        QVERIFY(scene.click(QStringLiteral("fm-tree-node-cabinet-root")));
        QTRY_COMPARE(scene.item(QStringLiteral("fm-breadcrumb"))->property("count").toInt(), 1);
        QCOMPARE(scene.text(QStringLiteral("fm-breadcrumb-0")), Scene::u8("文件柜"));
    }

    void galleryInDarkAndNarrow()
    {
        {
            Scene scene(1280, 800, true);
            scene.fill();
            QVERIFY(scene.load());
            QTRY_VERIFY(scene.item(QStringLiteral("fm-file-row-%1").arg(scene.report)));
            QVERIFY(scene.click(QStringLiteral("fm-file-row-%1").arg(scene.report)));
            QVERIFY(scene.shot(QStringLiteral("file-manager-1280-dark")));
        }
        {
            Scene scene(900, 760);
            scene.fill();
            QVERIFY(scene.load());
            QTRY_VERIFY(scene.item(QStringLiteral("fm-file-row-%1").arg(scene.report)));
            QVERIFY(!scene.item(QStringLiteral("fm-folder-info")));
            QVERIFY(scene.click(QStringLiteral("fm-file-row-%1").arg(scene.report)));
            QTRY_VERIFY(scene.item(QStringLiteral("fm-detail-close")));
            QVERIFY(scene.shot(QStringLiteral("file-manager-900")));
        }
        {
            // The size the desktop shell leaves the section at 1280 wide with its middle column.
            Scene scene(568, 720);
            scene.fill();
            QVERIFY(scene.load());
            QTRY_VERIFY(scene.item(QStringLiteral("fm-file-row-%1").arg(scene.report)));
            QVERIFY(scene.item(QStringLiteral("fm-collect-btn")));
            QVERIFY(scene.shot(QStringLiteral("file-manager-568")));
        }
    }
};

LEDRA_QTEST_MAIN(FileManagerPageTest)
#include "file_manager_page_test.moc"
