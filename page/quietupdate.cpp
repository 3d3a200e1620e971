#include "quietupdate.h"

#include <QLabel>
#include <QProgressBar>
#include <QTextEdit>

namespace QuietUpdate
{

void setTextIfChanged(QTextEdit *box, const QString &text)
{
    // After clear() and append(), the document holds one paragraph with the
    // text; anything else (an edit by the operator, another text) is replaced.
    const QTextDocument *document = box->document();
    if (document->blockCount() == 1 && box->toPlainText() == text)
        return;
    box->clear();
    box->append(text);
}

void setTextIfChanged(QLabel *label, const QString &text)
{
    if (label->text() == text)
        return;
    label->clear();
    label->setText(text);
}

void setStyleSheetIfChanged(QWidget *widget, const QString &sheet)
{
    if (widget->styleSheet() == sheet)
        return;
    widget->setStyleSheet(sheet);
}

void setInvertedAppearanceIfChanged(QProgressBar *bar, bool inverted)
{
    if (bar->invertedAppearance() == inverted)
        return;
    bar->setInvertedAppearance(inverted);
}

void setAlignmentIfChanged(QProgressBar *bar, Qt::Alignment alignment)
{
    if (bar->alignment() == alignment)
        return;
    bar->setAlignment(alignment);
}

} // namespace QuietUpdate
