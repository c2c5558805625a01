#pragma once
// A window manager's close of a window that a modal dialog blocks, and the
// end of the open file dialogs once a close is decided.

// Qt drops the window manager's close (WM_DELETE_WINDOW) of a window that a
// modal dialog blocks, so the close button of the main window did nothing while
// a save dialog or a close's question was up. While on, such a close of a form
// reaches it as any close does (WinForm::RequestClose): its handler decides,
// and the dialogs stay open meanwhile. Closes of unblocked windows are left
// alone. Application's Create turns it on (X11 only).
void HonourCloseOfBlockedWindows(bool on);

// Ends each open file dialog as a cancel (its loop returns as after the user's
// cancel), the boxes it asks first. For a close that has been decided: a file
// chosen for work the close ends must not start that work. A message box is
// left to its reader.
void EndFileDialogs();
