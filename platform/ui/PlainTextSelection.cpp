/*
 * Sets and reads a QPlainTextEdit's selection as character offsets through its text cursor,
 * clamping the requested ends to the document.
 */
#include "platform/ui/PlainTextSelection.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

void SetPlainTextSelection(QPlainTextEdit& box, int start, int end) {
    // characterCount includes the closing paragraph separator, so len is the text length; with
    // text "ab", len is 2 and (1, -1) selects "b".
    int len = box.document()->characterCount() - 1;
    int s = std::clamp(start, 0, len);
    int e = end < 0 ? len : std::clamp(end, 0, len);
    QTextCursor c = box.textCursor();
    c.setPosition(s);
    c.setPosition(e, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
}

void GetPlainTextSelection(const QPlainTextEdit& box, int& start, int& end) {
    QTextCursor c = box.textCursor();
    start = c.selectionStart();
    end = c.selectionEnd();
}
