#pragma once

// Qt's own catalogue (qttranslations5-l10n: qtbase_zh_CN.qm), so that the
// standard buttons and dialogs (Yes, OK, the file dialogs) follow the
// program's language. Unlike the program's own catalogue it stays installed
// for as long as the Chinese interface is shown.

#include <QString>

namespace QtCatalogue
{

// Installs the Chinese catalogue (when `chinese`, loaded once from Qt's
// translations folder) or removes it. Returns whether it is installed now.
bool follow(bool chinese);

// The file that is loaded for the Chinese interface.
QString chineseFile();

} // namespace QtCatalogue
