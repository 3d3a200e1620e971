/*
 * Picks by language_flag anew on each call, so a text fetched earlier keeps its language after a
 * switch.
 */
#include "texts.h"

#include "senserdata.h"

#include <QCoreApplication>

namespace Texts
{

bool english()
{
    return language_flag == 1;
}

QString pick(const char *chinese, const char *english)
{
    return QString::fromUtf8(Texts::english() ? english : chinese);
}

QString pick(const QString &chinese, const QString &english)
{
    return Texts::english() ? english : chinese;
}

QString translated(const char *context, const char *chinese, const char *english)
{
    // The chosen wording is itself the catalogue key.
    return QCoreApplication::translate(context, Texts::english() ? english : chinese);
}

} // namespace Texts
