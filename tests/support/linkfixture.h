#pragma once

// Opens the settings page's link to a scripted peer the way a user does: the
// peer's published port is picked in the list and the open button pressed.

#include <QString>

class PtyPeer;
class Setting;

// Returns an empty text when the link is open and the peer has received the
// synchronisation request that opening sends, else what went wrong. The
// repeats of that request are switched off: the peer does not answer it.
QString openLinkToPeer(Setting &page, PtyPeer &peer, const QString &link);
