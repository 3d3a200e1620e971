#pragma once

// The style sheets of the lamps and of the switch faces, shared by the pages
// and what shows the link's state on them.

#include <QString>

namespace Looks
{

// A lamp (a QLabel showing one of the lamp images).
inline QString greenLamp()
{
    return QStringLiteral("QLabel{image: url(:/LED_green.png);}");
}
inline QString redLamp()
{
    return QStringLiteral("QLabel{image: url(:/LED_red.png);}");
}
inline QString warningLamp()
{
    return QStringLiteral("QLabel{image: url(:/warning.png);}");
}
inline QString lamp(bool lit)
{
    return lit ? greenLamp() : redLamp();
}

// A switch button's face: on ("open") or off ("close").
inline QString openFace()
{
    return QStringLiteral("border-image: url(:/open.png);");
}
inline QString closeFace()
{
    return QStringLiteral("border-image: url(:/close.png);");
}
inline QString switchFace(bool on)
{
    return on ? openFace() : closeFace();
}

} // namespace Looks
