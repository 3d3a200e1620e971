/*
 * Keeps at most one translator for Qt's own texts, as the last call to follow() left it: Chinese
 * loads and installs it, any other language removes and deletes it. A failed load leaves nothing
 * installed, so the next call for Chinese tries again.
 */
#include "qtcatalogue.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtCatalogue
{

QString chineseFile()
{
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath) +
           QStringLiteral("/qtbase_zh_CN.qm");
}

bool follow(bool chinese)
{
    // Non-null exactly while the translator is installed, so asking twice for Chinese does not
    // load the file twice.
    static QTranslator *installed = nullptr;
    if (!chinese) {
        if (installed != nullptr) {
            QCoreApplication::removeTranslator(installed);
            delete installed;
            installed = nullptr;
        }
        return false;
    }
    if (installed != nullptr)
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(chineseFile())) {
        // Not installed (qttranslations5-l10n missing): Qt's texts stay
        // English, the program's own are unaffected.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace QtCatalogue
