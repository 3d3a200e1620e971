/*
 * Registers the compiled-in resources and provides the shared window icon.
 */
#include "resourceinit.h"

#include <QtGlobal>

static void initResourcesOutsideNamespace()
{
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(translations);
}

void initResources()
{
    // Has to run before the first programIcon() call, which reads its file from these resources.
    initResourcesOutsideNamespace();
}

QIcon programIcon()
{
    // Copies share the decoded images.
    static const QIcon icon(QStringLiteral(":/wave-icon.ico"));
    return icon;
}
