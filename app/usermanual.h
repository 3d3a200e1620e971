#pragma once

// The user manual: "user-manual.pdf" in the folder of the executable, opened
// with the desktop's viewer for PDF files.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace UserManual
{

// The manual beside the running executable, with "/" separators.
QString path();

// Asks the desktop to open a document; true when a viewer took it.
using Opener = std::function<bool(const QUrl &)>;
Opener desktopOpener();

// Opens the manual at `file`. A missing file, or a desktop that has no
// viewer for it, shows a "Warning" box naming the file (in the language of
// language_flag). Returns true when a viewer took the file.
bool open(const QString &file, QWidget *parent, const Opener &opener = desktopOpener());

} // namespace UserManual
