#include "design_system/theme.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

namespace {

// The picture of `text` drawn in black on white in `font`.
QImage drawnIn(const QFont &font, const QString &text)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 0, 64, 64), Qt::AlignCenter, text);
    return image;
}

}  // namespace

// The icons are drawn from the font built into the library, registered from where the library
// stores it: the theme's icon font must resolve to it and draw each icon's own glyph.
TEST(ThemeIconFont, TheIconFontIsTheBuiltInOneAndDrawsEachIconsGlyph)
{
    Theme theme;
    const QFont font = theme.iconFont(32);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Material Icons"));
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());

    // check, close and search: distinct glyphs of the icon font's private-use code points.
    const char16_t icons[] = {u'\ue5ca', u'\ue5cd', u'\ue8b6'};
    QList<QImage> pictures;
    for (const char16_t icon : icons) {
        SCOPED_TRACE(int(icon));
        EXPECT_TRUE(raw.supportsCharacter(QChar(icon)));
        const QImage picture = drawnIn(font, QString(QChar(icon)));
        QImage blank(picture.size(), picture.format());
        blank.fill(Qt::white);
        EXPECT_NE(picture, blank) << "the icon draws nothing";
        for (const QImage &other : std::as_const(pictures))
            EXPECT_NE(picture, other) << "two icons draw the same glyph";
        pictures.append(picture);
    }
}
