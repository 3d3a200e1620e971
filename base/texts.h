#pragma once

// The program's two languages in code. Texts that the forms and the .ts
// catalogues do not carry are written in the code in both languages, and the
// one in use (Option > Language, `language_flag`) is picked here; texts that
// the catalogues carry go through the installed translator.

#include <QString>

namespace Texts
{

// Whether the program speaks English now; otherwise Chinese.
bool english();

// The text of the language in use, as written in the code.
QString pick(const char *chinese, const char *english);
QString pick(const QString &chinese, const QString &english);

// The source text of the language in use, looked up in the installed
// catalogue under `context` (unchanged when no catalogue has it).
QString translated(const char *context, const char *chinese, const char *english);

} // namespace Texts
