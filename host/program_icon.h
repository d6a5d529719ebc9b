#pragma once

#include <QIcon>
#include <QImage>
#include <QList>

// The program's icon: the brand mark (the glyph "枢" on the seal-red square), drawn from the
// vector picture built into the program, at the sizes a desktop asks for.
QIcon programIcon();

// The sizes programIcon() holds, in pixels.
const QList<int> &programIconSizes();

// The brand mark drawn at size x size pixels on a transparent ground; a null image when the
// picture cannot be read.
QImage programIconImage(int size);
