/*
 * Finds the first character of a text that would print as an empty box. The requested family is
 * confirmed as installed, then each visible character is tried against it and, failing that,
 * against the installed families one by one; those slower answers are cached.
 */
#include "fontcoverage.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QRawFont>
#include <QVector>

namespace
{

bool fontHas(const QString &family, uint character)
{
    return QRawFont::fromFont(QFont(family)).supportsCharacter(character);
}

// Qt falls back to any installed font for a character the chosen one lacks.
bool someFontHas(uint character)
{
    // Kept for the life of the process, so a character the main font lacks costs one search
    // through the families, found or not.
    static QHash<uint, bool> known;
    const auto found = known.constFind(character);
    if (found != known.constEnd())
        return found.value();
    bool has = false;
    const QStringList families = QFontDatabase().families();
    for (const QString &family : families) {
        if (fontHas(family, character)) {
            has = true;
            break;
        }
    }
    known.insert(character, has);
    return has;
}

} // namespace

QString firstUncoveredCharacter(const QString &text, const QString &family, QString *error)
{
    error->clear();
    // QFontInfo reports the font Qt really matched, so a missing family shows up as a different
    // name.
    if (QFontInfo(QFont(family)).family().compare(family, Qt::CaseInsensitive) != 0) {
        *error = QStringLiteral("the font \"%1\" is not installed").arg(family);
        return QString();
    }
    const QRawFont primary = QRawFont::fromFont(QFont(family));
    const QVector<uint> characters = text.toUcs4();
    int line = 1;
    for (const uint character : characters) {
        // Counted before the skip below, which also drops the newline.
        if (character == '\n')
            ++line;
        if (character < 0x20 || QChar::category(character) == QChar::Separator_Space ||
            QChar::category(character) == QChar::Other_Format)
            continue;
        if (primary.supportsCharacter(character) || someFontHas(character))
            continue;
        // Padded to four digits: 0xE9 reads U+00E9.
        return QStringLiteral("U+%1 '%2' on line %3")
            .arg(QString::number(character, 16).toUpper().rightJustified(4, QLatin1Char('0')))
            .arg(QString::fromUcs4(&character, 1))
            .arg(line);
    }
    return QString();
}
