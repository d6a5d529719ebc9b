// Ctrl+V in the desktop shell on a real X11 clipboard: the program runs on Qt's xcb platform
// against a private Xvfb display, and xclip owns the clipboard with exactly the types that the
// desktop's file managers and screenshot tools put there. Files and pictures become
// attachments of the shown task, but only while no text field has the focus: a paste into a
// text field is the field's, and text goes into the focused field and adds nothing.
#include "desktop_scene.h"
#include "private_x_display.h"
#include "support/qt_test_main.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

struct ClipboardCase
{
    QString type;        // the one type the owner offers
    QByteArray content;  // what it serves; %1 stands for the address of the copied file
    QString attachment;  // the attachment the paste adds, or empty for none
};

QByteArray pngBytes()
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool writeTestFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Loads the shell and shows the task in the detail pane. No window manager runs on the
// private display: the window takes the focus itself.
bool showTaskOnXDisplay(DesktopScene &scene, qint64 id)
{
    if (!scene.load())
        return false;
    scene.window.requestActivate();
    if (!QTest::qWaitForWindowActive(&scene.window) || !QTest::qWaitFor([&] { return scene.row(id); }))
        return false;
    QTest::mouseClick(&scene.window, Qt::LeftButton, Qt::NoModifier, scene.centre(scene.row(id)));
    return QTest::qWaitFor([&] { return scene.item(QStringLiteral("detail-task-title")); });
}

}  // namespace

Q_DECLARE_METATYPE(ClipboardCase)

class DesktopClipboardX11Test : public QObject
{
    Q_OBJECT

public:
    static void initMain() { PrivateXDisplay::start(); }

private slots:
    void initTestCase()
    {
        if (!PrivateXDisplay::skipReason().isEmpty())
            QSKIP(qPrintable(PrivateXDisplay::skipReason()));
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty(),
                 "xclip is missing (scripts/install adds it)");
    }

    void ctrlVPastesWhatTheDesktopPutOnTheClipboard_data()
    {
        QTest::addColumn<ClipboardCase>("clip");
        // File managers (Dolphin, Thunar, Nemo, Caja) offer the file list as addresses, the
        // name percent-encoded.
        QTest::newRow("file list") << ClipboardCase{QStringLiteral("text/uri-list"), "%1\r\n",
                                                    QStringLiteral("报告 终稿.pdf")};
        // GNOME Files offers its own type: the action, then the addresses.
        QTest::newRow("GNOME Files") << ClipboardCase{QStringLiteral("x-special/gnome-copied-files"), "copy\n%1",
                                                      QStringLiteral("报告 终稿.pdf")};
        // Screenshot tools offer the picture alone.
        QTest::newRow("screenshot") << ClipboardCase{QStringLiteral("image/png"), pngBytes(),
                                                     QStringLiteral("粘贴截图.png")};
    }

    void ctrlVPastesWhatTheDesktopPutOnTheClipboard()
    {
        QFETCH(ClipboardCase, clip);
        QTemporaryDir folder;
        const QString copied = folder.filePath(QStringLiteral("报告 终稿.pdf"));
        QVERIFY(writeTestFile(copied, "%PDF-1.4 test"));
        const QString served = folder.filePath(QStringLiteral("clip.bin"));
        const QString address = QString::fromUtf8(QUrl::fromLocalFile(copied).toEncoded());
        QVERIFY(writeTestFile(served, clip.type == QLatin1String("image/png")
                                          ? clip.content
                                          : QString::fromUtf8(clip.content).arg(address).toUtf8()));

        DesktopScene scene;
        const qint64 shown = scene.addTask(QStringLiteral("整理会议材料"), kDesktopNow.addDays(2));
        QVERIFY(showTaskOnXDisplay(scene, shown));
        ClipboardOwner owner(clip.type, served);
        QVERIFY(owner.offered(clip.type));

        // In a text field of the task (its summary) the paste is the field's: nothing is added.
        QTRY_VERIFY(findItem(scene.window.contentItem(), QStringLiteral("detail-summary-field")));
        findItem(scene.window.contentItem(), QStringLiteral("detail-summary-field"))
            ->property("input")
            .value<QQuickItem *>()
            ->forceActiveFocus();
        QTRY_VERIFY(scene.window.activeFocusItem()
                    && scene.window.activeFocusItem()->flags().testFlag(QQuickItem::ItemAcceptsInputMethod));
        QTest::keyClick(&scene.window, Qt::Key_V, Qt::ControlModifier);
        // No row comes: the X clipboard answers from another program, so a time in which its
        // answer and a row made from it would have arrived.
        QTest::qWait(300);
        QVERIFY(waitFor(scene.db.taskDao().getAllAttachments()).empty());

        // A click on the task's row takes the focus out of the field: now the paste is the task's.
        QTest::mouseClick(&scene.window, Qt::LeftButton, Qt::NoModifier, scene.centre(scene.row(shown)));
        QTRY_VERIFY(scene.window.activeFocusItem()
                    && !scene.window.activeFocusItem()->flags().testFlag(QQuickItem::ItemAcceptsInputMethod));
        QTest::keyClick(&scene.window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(waitFor(scene.db.taskDao().getTaskAttachments(shown)).size(), size_t(1));
        QCOMPARE(waitFor(scene.db.taskDao().getTaskAttachments(shown)).front().name(), clip.attachment);
        QTRY_COMPARE(scene.toastText(), QStringLiteral("已添加附件（粘贴）"));
        QCOMPARE(waitFor(scene.db.taskDao().getAllAttachments()).size(), size_t(1));
    }

    void ctrlVWithTextOnTheClipboardFillsTheFocusedField()
    {
        QTemporaryDir folder;
        const QString served = folder.filePath(QStringLiteral("clip.txt"));
        QVERIFY(writeTestFile(served, QStringLiteral("会议").toUtf8()));

        DesktopScene scene;
        const qint64 shown = scene.addTask(QStringLiteral("整理会议材料"), kDesktopNow.addDays(2));
        QVERIFY(showTaskOnXDisplay(scene, shown));

        ClipboardOwner owner(QStringLiteral("UTF8_STRING"), served);
        QVERIFY(owner.offered(QStringLiteral("text/plain")));
        QQuickItem *field = scene.item(QStringLiteral("desktop-search-field"));
        QTest::keyClick(&scene.window, Qt::Key_K, Qt::ControlModifier);
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(&scene.window, Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(scene.desktop().search.value(), QStringLiteral("会议"));
        // No row comes besides the text: a time in which one would have been made.
        QTest::qWait(200);
        QVERIFY(waitFor(scene.db.taskDao().getAllAttachments()).empty());
    }
};

LEDRA_QTEST_MAIN(DesktopClipboardX11Test)
#include "desktop_clipboard_x11_test.moc"
