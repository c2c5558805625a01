#pragma once
// Synthetic input for tests: real window-system events sent to a control's
// window, so they take the same road as the user's. Coordinates are the
// control's client coordinates; the control's window must exist. Also the few
// reaches into the window system that tests of this adapter need, so that no
// test includes the toolkit itself.

#include "platform/core/Text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FakeInputState;
class WinControl;

namespace TestInput {

enum Button : int { Left = 1, Right = 2, Middle = 4 };

void MouseDown(WinControl& c, int button, int x, int y, int flags = 0);
void MouseUp(WinControl& c, int button, int x, int y, int flags = 0);
// Press, release, double-click, release as the window system sends them.
void DoubleClick(WinControl& c, int button, int x, int y, int flags = 0);
// The pointer comes over the control (the enter event of its window).
void PointerEnters(WinControl& c);
// buttons: the Button values held during the move.
void MouseMove(WinControl& c, int x, int y, int buttons = 0, int flags = 0);
// delta: wheel units (120 = one notch; touchpads send less).
void Wheel(WinControl& c, int delta, int x, int y, int flags = 0);
// A key by virtual-key code; text is what the key types (may be empty).
void KeyDown(WinControl& c, int virtualKey, int flags = 0, const Text& text = Text());
void KeyUp(WinControl& c, int virtualKey, int flags = 0);
// Types each character as a key press and release.
void TypeText(WinControl& c, const Text& text);
// Files dropped on the control (paths as the system gives them).
void DropFiles(WinControl& c, const Text& joinedPathsCrLf, int x, int y);
// Runs pending events (bounded).
void ProcessEvents();
// Makes the control's top-level window exposed and active (offscreen: shown).
void ShowAndActivate(WinControl& c);
// The application loses activation as the window system tells it (the user
// went to another program): no window of it has the focus. ShowAndActivate
// gives it back.
void DeactivateApplication();

// The window system's own queue, for tests of the message pump: a queued call
// and a zero-time single-shot timer, both run by the next dispatch.
void PostQueuedCall(std::function<void()> call);
void PostZeroTimer(std::function<void()> call);
// The bounds (ms) of the waits' rounds sleeping on this thread now, the
// outermost first: called from a message that runs inside a round.
std::vector<int> WaitRoundBoundsMs();
// A quit request as the window system makes it (the last window closed).
void QuitAsTheSystemDoes();
// Forgets a quit request, the program's and the toolkit's: a closed main
// window asked every loop to end, at once and for good, and a later test runs
// loops of its own (each message box is one).
void ForgetQuit();

// Answers the next message box showing exactly text once it is shown: answer
// is the button to press (IDOK, IDCANCEL, IDYES, IDNO), 0 closes it by its
// frame. Gives up after about two seconds and closes every window, so that a
// box that never shows cannot hang the test. buttonTexts, when given, receives
// the texts of its Yes, No, OK and Cancel buttons (those it has, in this order,
// joined by "|") as they show; it must outlive the box. whileUp, when given,
// runs once the box is up, before the answer.
void AnswerMessageBoxWhenShown(int answer, const Text& text, Text* buttonTexts = nullptr,
                               std::function<void()> whileUp = nullptr);

// The close the window system delivers for c's top-level window (its close
// button), through the toolkit's own road, handled before this returns: it is
// dropped there, as for the user, while a modal window blocks that window.
void CloseAsTheWindowSystemDoes(WinControl& c);
// A left click at the centre of c through the window system's road (press and
// release): a window that a modal one blocks does not get it.
void ClickAsTheWindowSystemDoes(WinControl& c);
// The same click left in the window system's queue, as a click the program
// has not read yet: the next dispatch that takes the user's input delivers it.
void QueueClickAsTheWindowSystemDoes(WinControl& c);
// The caret flash time in force (ms; 0 no blink), and the desktop's own
// setting of it changed, as a user's choice in the desktop's settings does.
int CaretFlashTime();
void SetDesktopCaretFlashTime(int ms);
// The pointer moved to c's client point (x, y), which may lie outside c, through
// the window system's road: the widgets it leaves get their leave events. Off
// c's top-level window the window is told the pointer left it. Qt drops a move
// to where the pointer already is.
void MoveAsTheWindowSystemDoes(WinControl& c, int x, int y);
// The same move with the fake input state's cursor put there first, where the
// controls' polls read it.
void PointerTo(FakeInputState& input, WinControl& c, int x, int y);
// The window system tells c's top-level window that the pointer left it while
// the pointer stays where it is: another program's window came over it.
void PointerCoveredAsTheWindowSystemDoes(WinControl& c);
// The window over c's point (x, y) under the pointer went (closed, moved
// away, another program's window gone): the window system tells c's top-level
// window that the pointer is in it again, with no move.
void PointerUncoveredAsTheWindowSystemDoes(WinControl& c, int x, int y);
// True while a modal dialog or box is up.
bool IsModalDialogUp();
// True when the modal dialog or box that is up asks the window system to keep
// it above other windows, topmost ones too.
bool ModalDialogStaysOnTop();
// Once a file dialog is up, types name into it as the user does (not yet
// accepted) and runs then.
void TypeIntoFileDialogWhenShown(const Text& name, std::function<void()> then);
// Once a file dialog is up, types name into it and accepts it as its save
// button does. When it asks whether to replace the file, whileAsked(true) runs
// once that question is up, inside the question's loop; else whileAsked(false)
// runs once the dialog has taken the name.
void AcceptFileDialogWhenShown(const Text& name, std::function<void(bool asked)> whileAsked);
// Answers Yes to a file dialog's question that is still up (a file to
// replace), also when the dialog itself was ended; false when none is up.
bool AnswerFileDialogsQuestionYes();
// Cancels every file dialog still up, so that a test fails rather than hangs;
// true when there was one.
bool CancelFileDialogs();
// True when c's top-level window is on the screen: shown, with its native window.
bool IsOnScreen(const WinControl& c);

// Once a modal dialog shows, sends c's top-level window the close a window
// manager sends for its close button (WM_DELETE_WINDOW; X11 only, false
// elsewhere). A dialog still open two seconds later is cancelled, and one that
// never shows is waited for five seconds, so that neither can hang the test.
bool CloseAsTheWindowManagerDoesOnceModal(WinControl& c);

// Counts from now on each time c's native window is made or destroyed (a change
// of its window-system id); the count is kept while c's window lives. Null
// without a window.
std::shared_ptr<int> WatchNativeWindowChanges(WinControl& c);

// How many widgets inside c's window are of the toolkit class className or
// derive from it (0 without a window); with onlyShown, only those on the screen.
int CountNativeDescendantsOfClass(const WinControl& c, const char* className, bool onlyShown = false);

// True when c's top-level window is composed through GL (Qt draws it through
// the RHI), false when the window system takes its images as they are or c has
// no window.
bool NativeWindowComposedThroughGl(const WinControl& c);

// The colour (0x00BBGGRR) the screen shows at (x, y) inside c's window, read
// back from the display: what was drawn there, not what c would paint.
// 0xFFFFFFFF when it cannot be read.
uint32_t ScreenColorAt(const WinControl& c, int x, int y);

// Saves an image of the next dialog of the toolkit (a message box, a file
// dialog) once it has shown and painted, then cancels it; done gets whether
// the image was saved. For the gallery's pictures of those dialogs.
void ShootDialogWhenShown(const Text& path, std::function<void(bool saved)> done = nullptr);

// Changes made to the window behind the control's back, as a layout, the
// user or the window manager make them: its place and size, and its state
// (WindowNormal, WindowMinimized, WindowMaximized).
void SetNativeGeometry(WinControl& c, int x, int y, int width, int height);
void SetNativeWindowState(WinControl& c, int state);

// The native side of a control, for checks of the adapter.
// The native widget that holds c's native widget (null when none or no window);
// compare it with the parent's NativeWidget().
const void* NativeParentOf(const WinControl& c);
// The base (text-entry background) colour of c's widget as 0x00BBGGRR; a
// translucent colour has 255 - alpha in the top byte. 0 without a window.
uint32_t NativeBaseColor(const WinControl& c);
// The tool-tip c's widget carries, as Qt takes it (empty without a window), and
// whether Qt shows it as rich text.
Text NativeToolTip(const WinControl& c, bool* richText = nullptr);
// The text c's window shows when it is a label or a line of text; empty else.
Text NativeShownText(const WinControl& c);

}  // namespace TestInput
