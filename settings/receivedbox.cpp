#include "receivedbox.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

void ReceivedBox::append(QTextEdit *box, const QString &text)
{
    QTextDocument *document = box->document();
    // Kept by the document itself: each block beyond it takes the oldest.
    if (document->maximumBlockCount() != MaxBlocks)
        document->setMaximumBlockCount(MaxBlocks);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    // Sentences cut off from their line ends join into one long line: cut
    // from the front too, to three quarters, so that this happens seldom.
    if (document->characterCount() > MaxChars) {
        QTextCursor front(document);
        front.setPosition(document->characterCount() - MaxChars * 3 / 4, QTextCursor::KeepAnchor);
        front.removeSelectedText();
    }
    box->moveCursor(QTextCursor::End);
}
