#pragma once

#include "app_export.h"

#include <QList>
#include <QStringList>

// Qt opens a font file once for each thread that draws with it: the window's render thread
// makes the distance fields of the glyphs from a face of its own, beside the face the GUI
// thread lays the text out with, and each opening maps the file anew. The pages that both
// read then count twice in the program's memory; for a CJK collection (20 MB a file, a few
// MB of it read for one screen of text) that is several MB a file.
//
// Maps each file that draws `families` at the regular and at the bold weight (the screens'
// weights below 600 come from the first, from 600 up from the second) once and registers it
// with the font database from that mapping, so that the faces of every thread read the same
// pages. The registered faces take the place of the same faces found on the system (same
// family, style and weight), so the text looks as before. Of a collection (.ttc) only the
// faces that draw `families` are registered; its other faces stay with the system's file.
// Files not found, or a platform without fontconfig, leave the font database as it is. Returns the files shared by this call
// (a file is shared once a run). Call before the first text is laid out: a face already open
// keeps reading the system's file for as long as it lives.
LEDRA_APP_EXPORT QStringList shareFontFilesOf(const QStringList &families);

// Rewrites the header of the font collection (.ttc) in `data` to list only `faces` (indexes
// into the collection as it was, in that order), so that a reader of the data finds those
// faces only, as faces 0, 1, ...; their tables stay where they are. False, and the data left
// as it was, when the data is not a collection, its header is cut short, `faces` is empty or
// names a face the collection does not have.
LEDRA_APP_EXPORT bool keepFontCollectionFaces(char *data, qsizetype size, const QList<int> &faces);
