#pragma once

// The pseudo-terminal the sensor sits on, and the link that tells the viewer
// where to find it.

#include <string>

struct Pty {
    int master = -1;
    int slave = -1; // our own hold on the port: the master never sees a hang-up
    std::string path;
};

// Opens a pty pair, both ends non-blocking, the port side in raw mode.
bool openPty(Pty &pty, std::string &error);
void closePty(Pty &pty);

// The per-user runtime folder: $XDG_RUNTIME_DIR, or <temp>/runtime-<user name>
// with <temp> = $TMPDIR or /tmp.
std::string runtimeFolder();

// Creates <runtime folder>/odv-sim (mode 0700) and puts a link named `name`
// there, pointing at `target`. Returns the link's path in `link`.
bool publishLink(const std::string &target, const std::string &name, std::string &link,
                 std::string &error);
void removeLink(const std::string &link);

// Bytes written to the port that nobody has read yet.
int unreadBytes(const Pty &pty);
// Throws them away, as a serial line without a listener would have.
void dropUnread(const Pty &pty);
