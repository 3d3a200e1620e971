#pragma once

// The viewer paints every window with Qt's raster engine and uses no OpenGL.
// Qt's X11 platform plugin still loads its GLX integration at start, and with
// it the system's OpenGL driver (Mesa, with its compiler libraries): a large
// part of what any Qt program pays before its first frame. Called before the
// application object is created, this leaves the integration out, unless the
// user chose one with QT_XCB_GL_INTEGRATION. Other platforms ignore it.
void leaveOutUnusedOpenGl();
