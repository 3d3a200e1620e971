/*
 * Registers ordered substitutes with Qt for two font families: the Latin ones go first, so the
 * Chinese ones are reached only where those do not serve.
 */
#include "fontsubstitutes.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutes()
{
    const QStringList latin = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                               QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica")};
    const QStringList chinese = {QStringLiteral("Noto Sans CJK SC"),
                                 QStringLiteral("Microsoft YaHei"), QStringLiteral("PingFang SC")};
    QFont::insertSubstitutions(QStringLiteral("Arial Unicode MS"), latin + chinese);
    QFont::insertSubstitutions(QStringLiteral("阿里巴巴普惠体"), latin + chinese);
}
