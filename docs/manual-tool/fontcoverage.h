#pragma once

// Whether the fonts that set the manual have a glyph for every character of
// its chapters: a character that no installed font has would print as an
// empty box.

#include <QString>

// The first character of `text` that neither `family` nor any other
// installed font has, described for the operator ("U+25B8 '▸' on line 12"),
// or an empty string when every one is there. An empty `error` and an empty
// answer mean all is well; `error` says when `family` itself is missing.
QString firstUncoveredCharacter(const QString &text, const QString &family, QString *error);
