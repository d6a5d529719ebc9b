// What the window's paste keys take from the clipboard: the files of a file manager's list
// (as addresses or as GNOME Files' own list) and pictures, never text alone, and nothing while
// a text field has the focus: a paste into a text field is text, unless the field is the shown
// screen's own place for pasted files.
#include "pages/shell/file_input/window_file_input.h"

#include "core/devices/external_input.h"
#include "providers/container_fixture.h"
#include "support/screen_scene.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QQmlComponent>
#include <QQuickItem>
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

TEST(WindowFileInputTest, ThePasteKeysTakeFilesAndPicturesButLeaveAFocusedTextFieldItsText)
{
    const QUrl local = QUrl::fromLocalFile(QStringLiteral("/tmp/报告.pdf"));
    const QUrl web(QStringLiteral("https://example.org/a.pdf"));
    enum Focus { noField, textField, fileField };
    const struct
    {
        const char *what;
        std::shared_ptr<QMimeData> mime;
        Focus focus;
        bool takesFiles;
    } cases[] = {
        {"file list, no field", clipboardOf({local}, {}, false), noField, true},
        {"file list with its paths as text, field focused",
         clipboardOf({local}, QStringLiteral("/tmp/报告.pdf"), false), textField, false},
        {"file list without text, field focused", clipboardOf({local}, {}, false), textField, false},
        {"file list, a field that takes files", clipboardOf({local}, QStringLiteral("/tmp/报告.pdf"), false), fileField,
         true},
        {"web address", clipboardOf({web}, {}, false), noField, false},
        {"screenshot, no field", clipboardOf({}, {}, true), noField, true},
        {"screenshot, field focused", clipboardOf({}, {}, true), textField, false},
        {"screenshot, a field that takes files", clipboardOf({}, {}, true), fileField, true},
        {"spreadsheet cells, field focused", clipboardOf({}, QStringLiteral("1\t2"), true), textField, false},
        {"spreadsheet cells, a field that takes files", clipboardOf({}, QStringLiteral("1\t2"), true), fileField,
         false},
        {"spreadsheet cells, no field", clipboardOf({}, QStringLiteral("1\t2"), true), noField, true},
        {"text alone", clipboardOf({}, QStringLiteral("会议"), false), noField, false},
        {"GNOME Files, no field", clipboardOf({}, {}, false, "copy\nfile:///tmp/%E6%8A%A5%E5%91%8A.pdf"), noField,
         true},
        {"GNOME Files, field focused", clipboardOf({}, {}, false, "copy\nfile:///tmp/%E6%8A%A5%E5%91%8A.pdf"),
         textField, false},
        {"GNOME Files, nothing listed", clipboardOf({}, {}, false, "cut\n"), noField, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WindowFileInput::pasteTakesFiles(c.mime.get(), c.focus != noField, c.focus == fileField),
                  c.takesFiles);
    }
    EXPECT_FALSE(WindowFileInput::pasteTakesFiles(nullptr, false));
}

TEST(WindowFileInputTest, GnomeFilesListsAreReadAfterTheirActionLine)
{
    const auto mime = clipboardOf(
        {}, {}, false, "copy\nfile:///tmp/%E6%8A%A5%E5%91%8A.pdf\r\nhttps://example.org/x\nfile:///tmp/b.png\n");
    EXPECT_EQ(WindowFileInput::localFilePaths(mime.get()),
              (QStringList{QStringLiteral("/tmp/报告.pdf"), QStringLiteral("/tmp/b.png")}));
}

namespace {

// Counts what reaches the screen that takes files; it may claim the focused field as its own
// place for pasted files.
struct PasteCatcher : ExternalInputListener
{
    void onExternalInput(const ExternalInputEvent &event) override
    {
        if (event.kind == ExternalInputEventKind::pasteFiles)
            ++pastes;
    }
    bool takesPastedFilesInFocusedField() const override { return fieldTakesFiles; }
    int pastes = 0;
    bool fieldTakesFiles = false;
};

// A small window over the provider fakes, with the container made before each test.
class WindowPasteKeyTest : public ScreenSceneOn<ProviderFakesTest>
{
protected:
    WindowPasteKeyTest() : ScreenSceneOn(300, 100, false) {}
    void SetUp() override { makeContainer(); }
};

}  // namespace

// A file manager's copy holds the files and their paths as text. Ctrl+V in a text field
// pastes the text, also while a screen that takes files is shown; with the focus out of the
// field, or in a field of that screen's own for files, the files go to the screen.
TEST_F(WindowPasteKeyTest, aFocusedTextFieldPastesTextAndTheFilesGoOnlyWhereNoFieldHasTheFocus)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("报告.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("%PDF") == 4);
    file.close();

    QQmlComponent component(&engine);
    component.setData("import QtQuick\nItem { width: 300; height: 100\n"
                      "  property alias field: field\n"
                      "  TextInput { id: field; width: 200; height: 30 }\n"
                      "  Item { objectName: \"plain\"; y: 40; width: 200; height: 30 } }",
                      QUrl());
    QQuickItem *root = show(component, {}, false);
    ASSERT_TRUE(root) << component.errorString().toStdString();
    auto *field = root->property("field").value<QQuickItem *>();
    auto *plain = root->findChild<QQuickItem *>(QStringLiteral("plain"));
    ASSERT_TRUE(field && plain);

    WindowFileInput input(container.get());
    input.watchWindow(&window);
    const auto copyFile = [&path] {
        auto *mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(path)});
        mime->setText(path);
        QGuiApplication::clipboard()->setMimeData(mime);
    };
    const auto pasteInto = [&](QQuickItem *focus) {
        field->setProperty("text", QString());
        focus->forceActiveFocus();
        copyFile();
        QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
    };

    // No screen takes files: the field gets the text.
    pasteInto(field);
    EXPECT_EQ(field->property("text").toString(), path);

    PasteCatcher catcher;
    ASSERT_TRUE(container->devices().externalInputProvider().externalInputActivate(&catcher));
    pasteInto(field);
    EXPECT_EQ(field->property("text").toString(), path);
    // The catcher gets nothing: a fixed time in which the paste would have reached it, as the
    // test proves that something does not happen.
    QTest::qWait(50);
    EXPECT_EQ(catcher.pastes, 0);

    pasteInto(plain);
    EXPECT_TRUE(waitUntil([&catcher] { return catcher.pastes == 1; }));
    EXPECT_EQ(field->property("text").toString(), QString());

    catcher.fieldTakesFiles = true;
    pasteInto(field);
    EXPECT_TRUE(waitUntil([&catcher] { return catcher.pastes == 2; }));
    EXPECT_EQ(field->property("text").toString(), QString());

    container->devices().externalInputProvider().externalInputDeactivate(&catcher);
    QGuiApplication::clipboard()->clear();
}
