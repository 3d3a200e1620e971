/*
 * Opens a pseudo-terminal pair and publishes a path as a symbolic link in a per-user folder.
 * openPty() fills in a Pty whose two ends stay open until closePty(); the slave end is also what
 * unreadBytes() and dropUnread() use to look at bytes written to the master but not yet read.
 * openPty() and publishLink() return false with a message in error when they fail.
 */
#include "pty.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace
{

// Call this straight after the failing call, before anything else can change errno.
std::string systemError(const std::string &what)
{
    return what + ": " + std::strerror(errno);
}

// Creates every missing folder of `path` with mode 0700.
bool makeFolders(const std::string &path, std::string &error)
{
    std::size_t at = 0;
    while (at != std::string::npos) {
        // Searching from at + 1 skips the leading slash: "/run/user/5" is handled as "/run",
        // "/run/user" and then, with at = npos, the whole path.
        at = path.find('/', at + 1);
        const std::string part = path.substr(0, at);
        if (part.empty())
            continue;
        struct stat st {
        };
        if (stat(part.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                error = part + " is not a folder";
                return false;
            }
            continue;
        }
        // EEXIST means another process created the folder since the stat(), which is fine.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = systemError("cannot create " + part);
            return false;
        }
        // The umask may have taken bits away from the mode given to mkdir().
        chmod(part.c_str(), 0700);
    }
    return true;
}

std::string userName()
{
    const uid_t uid = geteuid();
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() returns -1 when the system states no limit.
    if (size <= 0)
        size = 16384;
    std::string buffer(std::size_t(size), '\0');
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(uid, &entry, &buffer[0], buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr)
        return found->pw_name;
    return std::to_string(uid);
}

} // namespace

bool openPty(Pty &pty, std::string &error)
{
    pty.master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (pty.master < 0) {
        error = systemError("posix_openpt");
        return false;
    }
    if (grantpt(pty.master) != 0 || unlockpt(pty.master) != 0) {
        // The message is built before closePty(), whose close() calls could overwrite errno.
        error = systemError("grantpt/unlockpt");
        closePty(pty);
        return false;
    }
    const char *name = ptsname(pty.master);
    if (name == nullptr) {
        error = systemError("ptsname");
        closePty(pty);
        return false;
    }
    // Copied, because a later ptsname() call may reuse its buffer.
    pty.path = name;
    fcntl(pty.master, F_SETFD, FD_CLOEXEC);
    pty.slave = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (pty.slave < 0) {
        error = systemError("cannot open " + pty.path);
        closePty(pty);
        return false;
    }
    termios tio{};
    if (tcgetattr(pty.slave, &tio) != 0) {
        error = systemError("tcgetattr");
        closePty(pty);
        return false;
    }
    // Without raw mode the terminal would echo sensor bytes back to the master and translate line
    // ends.
    cfmakeraw(&tio);
    cfsetispeed(&tio, B115200);
    cfsetospeed(&tio, B115200);
    tcsetattr(pty.slave, TCSANOW, &tio);
    return true;
}

// Works on a half-opened pair too, and a second call does nothing because both ends are set to -1.
void closePty(Pty &pty)
{
    if (pty.slave >= 0)
        close(pty.slave);
    if (pty.master >= 0)
        close(pty.master);
    pty.slave = pty.master = -1;
}

std::string runtimeFolder()
{
    const char *xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && *xdg != '\0')
        return xdg;
    std::string temp;
    const char *tmpdir = std::getenv("TMPDIR");
    temp = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
    while (temp.size() > 1 && temp.back() == '/')
        temp.pop_back();
    return temp + "/runtime-" + userName();
}

bool publishLink(const std::string &target, const std::string &name, std::string &link,
                 std::string &error)
{
    const std::string folder = runtimeFolder() + "/odv-sim";
    if (!makeFolders(folder, error))
        return false;
    link = folder + "/" + name;
    // symlink() fails if the name exists, so a link left by an earlier run goes first. Having none
    // to remove is normal.
    unlink(link.c_str());
    if (symlink(target.c_str(), link.c_str()) != 0) {
        error = systemError("cannot create the link " + link);
        link.clear();
        return false;
    }
    return true;
}

void removeLink(const std::string &link)
{
    if (!link.empty())
        unlink(link.c_str());
}

int unreadBytes(const Pty &pty)
{
    int n = 0;
    // A failed query counts as nothing unread.
    if (pty.slave < 0 || ioctl(pty.slave, FIONREAD, &n) != 0)
        return 0;
    return n;
}

void dropUnread(const Pty &pty)
{
    if (pty.slave >= 0)
        tcflush(pty.slave, TCIFLUSH);
}
