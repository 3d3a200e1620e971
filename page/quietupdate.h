#pragma once

// Setters for the observation page's tick that leave a widget alone when it
// already shows what it is given. Each of Qt's setters below repaints (and
// most of them lay out or restyle) even when nothing changes: a style sheet is
// parsed and the widget restyled, a text box's document is rebuilt and laid
// out, a label cleared and set again changes its size hint twice. With these,
// a tick repaints only what changed on screen. When something did change, the
// widget is given it exactly as the plain setters would.

#include <QString>
#include <Qt>

class QLabel;
class QProgressBar;
class QTextEdit;
class QWidget;

namespace QuietUpdate
{

// clear() then append(text), unless the box already holds exactly that text.
void setTextIfChanged(QTextEdit *box, const QString &text);

// clear() then setText(text), unless the label already shows that text.
void setTextIfChanged(QLabel *label, const QString &text);

void setStyleSheetIfChanged(QWidget *widget, const QString &sheet);
void setInvertedAppearanceIfChanged(QProgressBar *bar, bool inverted);
void setAlignmentIfChanged(QProgressBar *bar, Qt::Alignment alignment);

} // namespace QuietUpdate
