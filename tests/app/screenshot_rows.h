#pragma once

#include "design_system/theme.h"
#include "support/screens_dir.h"

#include <QDir>
#include <QtTest>

// The screenshot matrix of the gallery tests: light and dark, a narrow and a wide window,
// every accent. Adds the columns "dark", "width" and "accent" and one row per shot, named
// <prefix>-<mode>-<width>-<accent>.
inline void addScreenshotRows(const char *prefix)
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("accent");
    for (bool dark : {false, true}) {
        for (int width : {400, 1280}) {
            for (const char *accent : {"blue", "seal", "cyan", "purple", "green"}) {
                const QString name = QStringLiteral("%1-%2-%3-%4")
                                         .arg(QString::fromLatin1(prefix), dark ? "dark" : "light")
                                         .arg(width)
                                         .arg(QString::fromLatin1(accent));
                QTest::newRow(qPrintable(name)) << dark << width << QString::fromLatin1(accent);
            }
        }
    }
}

// Sets the application font and makes the screens folder.
inline bool prepareScreenshots()
{
    Theme::applyApplicationFont();
    return QDir().mkpath(screensDir());
}
