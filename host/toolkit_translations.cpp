/*
 * Loads Qt's Simplified Chinese texts into the running application, one translator per catalogue,
 * and reports which ones took effect.
 */
#include "toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

const QStringList &toolkitTranslationCatalogues()
{
    static const QStringList catalogues{QStringLiteral("qtbase"), QStringLiteral("qtdeclarative"),
                                        QStringLiteral("qtmultimedia")};
    return catalogues;
}

QStringList installToolkitTranslations(const QString &folder)
{
    QStringList installed;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return installed;
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    const QLocale chinese(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    // Done before any catalogue is tried, so the locale changes even if none is found.
    QLocale::setDefault(chinese);
    for (const QString &catalogue : toolkitTranslationCatalogues()) {
        // The application as parent keeps a translator alive after this call; one that fails to
        // load or install is deleted at once.
        auto *translator = new QTranslator(application);
        if (translator->load(chinese, catalogue, QStringLiteral("_"), from)
            && QCoreApplication::installTranslator(translator)) {
            installed.append(catalogue);
        } else {
            delete translator;
        }
    }
    return installed;
}
