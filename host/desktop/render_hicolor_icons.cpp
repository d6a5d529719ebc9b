// A build tool: writes the program's icon as PNG files for the hicolor icon theme, drawn from
// the same vector picture as the window's icon:
//   render_hicolor_icons <icons folder> <size>...
// gives <icons folder>/<N>x<N>/apps/com.corvane.Ombrel.png for every size N.
#include "program_icon.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Drawing needs the application object, not a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_hicolor_icons <icons folder> <size>...\n");
        return 2;
    }
    const QDir icons(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        const QString folder = icons.filePath(QStringLiteral("%1x%1/apps").arg(size));
        const QImage image = programIconImage(size);
        if (image.isNull() || !QDir().mkpath(folder)
            || !image.save(QDir(folder).filePath(QStringLiteral("com.corvane.Ombrel.png")), "PNG")) {
            std::fprintf(stderr, "render_hicolor_icons: cannot write the %dx%d icon\n", size, size);
            return 1;
        }
    }
    return 0;
}
