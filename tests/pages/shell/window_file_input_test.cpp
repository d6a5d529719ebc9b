// What the window's paste keys take from the clipboard: the files of a file manager's list
// (as addresses or as GNOME Files' own list) wherever the focus is, a picture unless a focused
// text field would paste text from the same clipboard, and never text alone.
#include "pages/shell/window_file_input.h"

#include <QImage>
#include <QMimeData>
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
