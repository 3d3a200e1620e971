#pragma once

// At most one box of each kind open at a time. A notice (a box with only an
// OK button) of the same kind as one that is open (same icon and title)
// (from the same window) renews the open box in place, with the newer text, instead of opening a
// second box inside the first one's event loop: a link that comes and goes
// every second leaves one box saying how things stand, not a pile of them.

#include "messagebox.h"

namespace MessageBox
{

// Whether a box of the request's kind is open; if so its text is now the
// request's and nothing else is to be shown.
bool renewOpenBox(const Request &request);

// Closes the open box of the request's kind if it still says the request's
// text (a notice that is no longer true); whether it did.
bool closeOpenBox(const Request &request);

// Keeps `box` as the open box of the request's kind while it lives.
class OpenBoxEntry
{
public:
    OpenBoxEntry(const Request &request, QMessageBox *box);
    ~OpenBoxEntry();
    OpenBoxEntry(const OpenBoxEntry &) = delete;
    OpenBoxEntry &operator=(const OpenBoxEntry &) = delete;

private:
    QString kind;
};

// Boxes of each kind open now (for tests).
int openBoxCount();

} // namespace MessageBox
