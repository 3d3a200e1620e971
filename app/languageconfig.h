#pragma once

// The two-line configuration file "Language_Cfg.cfg": line 1 the language
// word ("Chinese" or "English"), line 2 the observations per record file.

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace LanguageConfig
{

QString filePath();

// The most of one line that is read, its line break counted; the file's
// lines are a word and a number.
constexpr int MaxLineBytes = 256;
// The most of the file that is read: a file of gigabytes costs no more.
constexpr int MaxFileBytes = 2 * MaxLineBytes + 2;

struct Content {
    bool opened = false;
    QByteArray line1; // raw, with its line break
    quint8 count = 0; // line 2
};

Content read(const QString &path);

// One line with its line break, at most MaxLineBytes of it; the rest of a
// longer line (its break included) is read past and dropped.
QByteArray readLine(QIODevice &device);

// "word", one line break, the count in decimal, no break after it.
QByteArray compose(const QString &word, quint8 count);

// Writes the file whole in text mode, creating the folder (one level) first.
// Returns false when nothing could be written.
bool write(const QString &folder, const QString &path, const QByteArray &content);

// A count as typed or stored: decimal with blanks around it and an optional
// sign. Not a number gives `invalid`; numbers above 255 give 255 and numbers
// below 0 give 0 (the count is 8 bits wide).
int parseCount(const QByteArray &text, int invalid);

} // namespace LanguageConfig
