/*
 * Switches off Qt's GLX integration through the environment.
 */
#include "rasteronly.h"

#include <QByteArray>
#include <QtGlobal>

void leaveOutUnusedOpenGl()
{
    // A variable that is set but empty also counts as chosen.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}
