#pragma once

#include "core/platform/share_sheet.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

// The system clipboard, for text and shared files.
class Clipboard
{
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString &text) = 0;
    // What a share puts there for pasting: the text followed by the files' paths, one per
    // line; a clipboard that can carry files may offer them too.
    virtual void setShared(const QString &text, const QList<ShareFile> &files)
    {
        QStringList lines;
        if (!text.isEmpty())
            lines.append(text);
        for (const ShareFile &file : files)
            lines.append(QDir::toNativeSeparators(file.path));
        setText(lines.join(QLatin1Char('\n')));
    }
    // The clipboard's text; empty when it holds none.
    virtual QString readText() const = 0;
};
