#pragma once

#include <QDir>
#include <QString>

// The folder the gallery's pictures are saved to: named by the test environment (build/screens
// under ctest), else "screens" in the working folder when a program is run by hand. It is read at
// run time, so that no compiled test holds the path of one checkout.
inline QString screensDir()
{
    const QString named = qEnvironmentVariable("LEDRA_SCREENS_DIR");
    return named.isEmpty() ? QDir::current().filePath(QStringLiteral("screens")) : named;
}
