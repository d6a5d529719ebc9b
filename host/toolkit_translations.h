#pragma once

#include <QString>
#include <QStringList>

// The catalogues of Qt's own texts that the program shows: standard buttons and dialogs
// (qtbase), the text fields' context menus of Qt Quick (qtdeclarative) and the media
// messages (qtmultimedia).
const QStringList &toolkitTranslationCatalogues();

// Installs Qt's Simplified Chinese translations of those catalogues from `folder` (the
// system's Qt translations folder when empty), so that Qt's own texts read in Chinese like
// the rest of the program, and makes Chinese (China) the default locale, so that Qt's own
// dialogs also write dates and sizes the Chinese way. A catalogue without a file there is
// skipped: its texts stay in English, nothing fails. Returns the catalogues installed.
// Needs the application object.
QStringList installToolkitTranslations(const QString &folder = QString());
