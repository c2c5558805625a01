#pragma once
// A window manager's close of a window that a modal dialog blocks.

// Qt drops the window manager's close (WM_DELETE_WINDOW) of a window that a
// modal dialog blocks, so the close button of the main window did nothing while
// a save dialog was open. While on, such a close first cancels the open modal
// dialogs (their loops return as after the user's cancel) and then reaches its
// window as usual. Closes of unblocked windows are left alone. Application's
// Create turns it on (X11 only).
void HonourCloseOfBlockedWindows(bool on);
