#pragma once
// Selections of the plain-text boxes (a multi-line EditControl and the
// RichEditControl), in characters with the end exclusive; a line break counts
// as one. For platform/ui only.

class QPlainTextEdit;

// Selects start..end, both clamped to the text; a negative end stands for the
// end of the text.
void SetPlainTextSelection(QPlainTextEdit& box, int start, int end);
void GetPlainTextSelection(const QPlainTextEdit& box, int& start, int& end);
