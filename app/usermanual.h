#pragma once

// The user manual "user-manual.pdf": beside the executable (a build folder),
// else where the package puts it, share/doc/ondrel-wave-viewer/ under the
// executable's prefix; opened with the desktop's viewer for PDF files.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace UserManual
{

// The manual for a program in `programFolder`: beside it when it is there,
// else ../share/doc/ondrel-wave-viewer/ when that one is there, else the
// place beside the program (the file is then missing). "/" separators.
QString path(const QString &programFolder);
// The same for the running executable.
QString path();

// Told later, from the event loop, when the viewer that was started gave
// up (its reason, for example the last line it wrote on standard error).
using Failed = std::function<void(const QString &reason)>;
// Asks the desktop to open a document; false when no viewer took it at
// once, `failed` when one took it but could not show it.
using Opener = std::function<bool(const QUrl &, const Failed &failed)>;
Opener desktopOpener();

// Opens the manual at `file`. A missing file, or a desktop that has no
// viewer for it or whose viewer fails, shows a "Warning" box naming the file
// and the reason (in the language of language_flag). Returns false when it
// is known at once that the manual is not shown.
bool open(const QString &file, QWidget *parent, const Opener &opener = desktopOpener());

} // namespace UserManual
