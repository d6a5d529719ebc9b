// What the window's paste keys take from the clipboard: the files of a file manager's list
// (as addresses or as GNOME Files' own list) wherever the focus is, a picture unless a focused
// text field would paste text from the same clipboard, and never text alone.
#include "pages/shell/window_file_input.h"

#include "core/devices/external_input.h"
#include "providers/container_fixture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<QMimeData> clipboardOf(const QList<QUrl> &urls, const QString &text, bool picture,
                                       const QByteArray &gnomeList = {})
{
    auto mime = std::make_unique<QMimeData>();
    if (!urls.isEmpty())
        mime->setUrls(urls);
    if (!text.isNull())
        mime->setText(text);
    if (picture) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        mime->setImageData(image);
    }
    if (!gnomeList.isNull())
        mime->setData(QStringLiteral("x-special/gnome-copied-files"), gnomeList);
    return mime;
}

}  // namespace

TEST(WindowFileInputTest, ThePasteKeysTakeFilesAndPicturesButLeaveTextToTheFocusedField)
{
    const QUrl local = QUrl::fromLocalFile(QStringLiteral("/tmp/报告.pdf"));
    const QUrl web(QStringLiteral("https://example.org/a.pdf"));
    const struct
    {
        const char *what;
        std::shared_ptr<QMimeData> mime;
        bool textField;
        bool takesFiles;
    } cases[] = {
        {"file list, no field", clipboardOf({local}, {}, false), false, true},
        {"file list with its paths as text, field focused", clipboardOf({local}, QStringLiteral("/tmp/报告.pdf"), false), true, true},
        {"web address", clipboardOf({web}, {}, false), false, false},
        {"screenshot, no field", clipboardOf({}, {}, true), false, true},
        {"screenshot, field focused", clipboardOf({}, {}, true), true, true},
        {"spreadsheet cells, field focused", clipboardOf({}, QStringLiteral("1\t2"), true), true, false},
        {"spreadsheet cells, no field", clipboardOf({}, QStringLiteral("1\t2"), true), false, true},
        {"text alone", clipboardOf({}, QStringLiteral("会议"), false), false, false},
        {"GNOME Files", clipboardOf({}, {}, false, "copy\nfile:///tmp/%E6%8A%A5%E5%91%8A.pdf"), true, true},
        {"GNOME Files, nothing listed", clipboardOf({}, {}, false, "cut\n"), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowFileInput::pasteTakesFiles(c.mime.get(), c.textField), c.takesFiles);
    }
    EXPECT_FALSE(WindowFileInput::pasteTakesFiles(nullptr, false));
}

TEST(WindowFileInputTest, GnomeFilesListsAreReadAfterTheirActionLine)
{
    const auto mime = clipboardOf({}, {}, false,
                                  "copy\nfile:///tmp/%E6%8A%A5%E5%91%8A.pdf\r\nhttps://example.org/x\nfile:///tmp/b.png\n");
    EXPECT_EQ(WindowFileInput::localFilePaths(mime.get()),
              (QStringList{QStringLiteral("/tmp/报告.pdf"), QStringLiteral("/tmp/b.png")}));
}

namespace {

// Counts what reaches the screen that takes files.
struct PasteCatcher : ExternalInputListener
{
    void onExternalInput(const ExternalInputEvent &event) override
    {
        if (event.kind == ExternalInputEventKind::pasteFiles)
            ++pastes;
    }
    int pastes = 0;
};

using WindowPasteKeyTest = ContainerTest;

}  // namespace

// A file manager's copy holds the files and their paths as text. Ctrl+V in a text field goes to
// the screen that takes files when there is one, and otherwise pastes the text into the field.
TEST_F(WindowPasteKeyTest, aFocusedFieldKeepsThePasteWhenNoScreenTakesFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("报告.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("%PDF") == 4);
    file.close();

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nTextInput { width: 200; height: 30 }", QUrl());
    std::unique_ptr<QObject> made(component.create());
    auto *field = qobject_cast<QQuickItem *>(made.get());
    ASSERT_TRUE(field) << component.errorString().toStdString();
    QQuickWindow window;
    window.resize(300, 100);
    field->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    field->forceActiveFocus();
    ASSERT_TRUE(field->hasActiveFocus());

    WindowFileInput input(&container);
    input.watchWindow(&window);
    const auto copyFile = [&path] {
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(path)});
        mime->setText(path);
        QGuiApplication::clipboard()->setMimeData(mime);
    };

    copyFile();
    QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->property("text").toString(), path);

    PasteCatcher catcher;
    ASSERT_TRUE(container.externalInputProvider().externalInputActivate(&catcher));
    field->setProperty("text", QString());
    copyFile();
    QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&catcher] { return catcher.pastes == 1; }));
    EXPECT_EQ(field->property("text").toString(), QString());
    container.externalInputProvider().externalInputDeactivate(&catcher);
    QGuiApplication::clipboard()->clear();
}
