/*
 * Drives a Qt-backed control adapter in tests, along two roads. Mouse, key, wheel and drop events
 * are built here and sent with sendEvent straight to the control's widget. Clicks, closes, moves,
 * enters and leaves instead go through QWindowSystemInterface to the top-level QWindow, so Qt's
 * own routing applies to them, modal blocking included. Pollers that wait for message boxes, file
 * dialogs or modal windows run on parentless heap QTimers; each stops and deletes itself once it
 * acts or after a bounded count of ticks. The file-local g_pointerWindow is shared by the move,
 * cover and uncover functions so that each enter they send is matched by a leave.
 */
#include "tests/support/input/TestInput.h"

#include "tests/support/input/FakeInputState.h"

#include "platform/core/Arrays.h"
#include "platform/os/MessagePump.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/ShellServices.h"
#include "platform/ui/WinControl.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPixmap>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QTextDocument>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <qpa/qwindowsysteminterface.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The window-system window of c's top-level widget; null without one.
QWindow* TopLevelWindowOf(const WinControl& c) {
    // window() is the widget's top-level ancestor; its windowHandle() stays null until that widget
    // has a native window.
    QWidget* w = c.NativeWidget();
    return w ? w->window()->windowHandle() : nullptr;
}

// Each flag bit maps to its own modifier; no flags gives an empty set.
Qt::KeyboardModifiers Mods(int flags) {
    Qt::KeyboardModifiers m;
    if (flags & KeyFlagCtrl) m |= Qt::ControlModifier;
    if (flags & KeyFlagAlt) m |= Qt::AltModifier;
    if (flags & KeyFlagShift) m |= Qt::ShiftModifier;
    return m;
}

// Any value other than Right or Middle, including 0 or a combination such as Left|Right (3), gives
// the left button.
Qt::MouseButton ToButton(int b) {
    return b == TestInput::Right ? Qt::RightButton : (b == TestInput::Middle ? Qt::MiddleButton : Qt::LeftButton);
}

// Unlike ToButton, this keeps every bit set, so Left|Middle (5) gives both buttons.
Qt::MouseButtons ToButtons(int b) {
    Qt::MouseButtons m;
    if (b & TestInput::Left) m |= Qt::LeftButton;
    if (b & TestInput::Right) m |= Qt::RightButton;
    if (b & TestInput::Middle) m |= Qt::MiddleButton;
    return m;
}

// sendEvent delivers synchronously and straight to the widget, so modal blocking and the window
// system's enter/leave tracking never see these events. With no widget nothing is sent.
void SendMouse(WinControl& c, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y,
               int flags) {
    QWidget* w = c.NativeWidget();
    if (!w) return;
    QPointF local(x, y);
    QPointF global = w->mapToGlobal(local.toPoint());
    QMouseEvent e(type, local, local, global, button, buttons, Mods(flags));
    QApplication::sendEvent(w, &e);
}

// Digits and capital letters share their codes between virtual keys and Qt keys. The 24 function
// keys are consecutive in both, so VK_F1 + 3 gives Qt::Key_F4. Keys not listed give Key_unknown.
int QtKeyFor(int vk) {
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
    if (vk >= VK_F1 && vk < VK_F1 + 24) return Qt::Key_F1 + (vk - VK_F1);
    switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_SHIFT: return Qt::Key_Shift;
    case VK_CONTROL: return Qt::Key_Control;
    case VK_MENU: return Qt::Key_Alt;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    default: return Qt::Key_unknown;
    }
}

// The focused widget gets the key when it is c's widget or lies inside it; otherwise c's own
// widget gets it, which may be null.
QWidget* KeyTarget(WinControl& c) {
    QWidget* w = c.NativeWidget();
    QWidget* f = QApplication::focusWidget();
    return (f && w && (f == w || w->isAncestorOf(f))) ? f : w;
}

}  // namespace

namespace TestInput {

void MouseDown(WinControl& c, int button, int x, int y, int flags) {
    // The pressed button is also passed as held, which is the button state just after a press.
    SendMouse(c, QEvent::MouseButtonPress, ToButton(button), ToButton(button), x, y, flags);
}

void MouseUp(WinControl& c, int button, int x, int y, int flags) {
    // After a release no button is held.
    SendMouse(c, QEvent::MouseButtonRelease, ToButton(button), Qt::NoButton, x, y, flags);
}

// The double-click event takes the place of the second press, after a full first click, in the
// order Qt's widgets expect.
void DoubleClick(WinControl& c, int button, int x, int y, int flags) {
    MouseDown(c, button, x, y, flags);
    MouseUp(c, button, x, y, flags);
    SendMouse(c, QEvent::MouseButtonDblClick, ToButton(button), ToButton(button), x, y, flags);
    MouseUp(c, button, x, y, flags);
}

void PointerEnters(WinControl& c) {
    QWidget* w = c.NativeWidget();
    if (!w) return;
    // The enter always lands at local (1, 1), whatever the control's size.
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(w, &e);
}

void MouseMove(WinControl& c, int x, int y, int buttons, int flags) {
    SendMouse(c, QEvent::MouseMove, Qt::NoButton, ToButtons(buttons), x, y, flags);
}

void Wheel(WinControl& c, int delta, int x, int y, int flags) {
    QWidget* w = c.NativeWidget();
    if (!w) return;
    QPointF local(x, y);
    QPointF global = w->mapToGlobal(local.toPoint());
    // The pixel delta is empty and only the vertical angle delta is set. The final false marks the
    // scroll as not inverted.
    QWheelEvent e(local, global, QPoint(), QPoint(0, delta), Qt::NoButton, Mods(flags), Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

void KeyDown(WinControl& c, int vk, int flags, const Text& text) {
    QWidget* w = KeyTarget(c);
    if (!w) return;
    QString t = ToQString(text);
    // A Return with no text is given "\r", so widgets that read the event's text still see the
    // key.
    if (t.isEmpty() && vk == VK_RETURN) t = QStringLiteral("\r");
    QKeyEvent e(QEvent::KeyPress, QtKeyFor(vk), Mods(flags), t);
    QApplication::sendEvent(w, &e);
}

void KeyUp(WinControl& c, int vk, int flags) {
    QWidget* w = KeyTarget(c);
    if (!w) return;
    QKeyEvent e(QEvent::KeyRelease, QtKeyFor(vk), Mods(flags));
    QApplication::sendEvent(w, &e);
}

void TypeText(WinControl& c, const Text& text) {
    for (int i = 0; i < text.Length(); ++i) {
        char16_t ch = text[i];
        // Lower-case letters map to their capital's virtual key ('a', 97, gives 65). Digits and
        // capitals are kept as they are. Any other character gets 0, which means Key_unknown with
        // the character as the event's text.
        int vk = (ch >= u'a' && ch <= u'z') ? ch - 32 : ((ch >= u'0' && ch <= u'9') || (ch >= u'A' && ch <= u'Z') ? ch : 0);
        KeyDown(c, vk, 0, Text(1, ch));
        KeyUp(c, vk, 0);
    }
}

void DropFiles(WinControl& c, const Text& joinedPathsCrLf, int x, int y) {
    QWidget* w = c.NativeWidget();
    if (!w) return;
    QMimeData mime;
    QList<QUrl> urls;
    // Each CR-LF-separated path becomes a local file URL.
    for (const Text& p : joinedPathsCrLf.Split(u"\r\n", false, true)) urls << QUrl::fromLocalFile(ToQString(p));
    mime.setUrls(urls);
    // The drag enter goes first, so the widget sees the drag arrive before the drop.
    QDragEnterEvent enter(QPoint(x, y), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    QDropEvent drop(QPointF(x, y), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
}

void ProcessEvents() {
    // Five passes of up to 50 ms each: events posted during one pass run in a later one. The bound
    // keeps a steady stream of posts from blocking the test.
    for (int i = 0; i < 5; ++i) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void ShowAndActivate(WinControl& c) {
    QWidget* w = c.NativeWidget();
    if (!w) return;
    QWidget* top = w->window();
    // Processing events after show and activate lets the expose and activation notices be
    // delivered before the test goes on.
    top->show();
    top->activateWindow();
    ProcessEvents();
}

// Delivery is synchronous, so Qt has handled the lost activation before this returns.
void DeactivateApplication() {
    // No window of the program has the focus any more.
    QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(nullptr);
}

void PostQueuedCall(std::function<void()> call) {
    // A queued invocation on the application object runs on a later dispatch of this thread, never
    // inside this call.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(call), Qt::QueuedConnection);
}

void PostZeroTimer(std::function<void()> call) { QTimer::singleShot(0, std::move(call)); }

// Reads the intervals of timers that are direct children of this thread's dispatcher and carry
// kWaitRoundBoundName. The result is empty without a dispatcher or without such timers.
std::vector<int> WaitRoundBoundsMs() {
    std::vector<int> bounds;
    QAbstractEventDispatcher* dispatcher = QThread::currentThread()->eventDispatcher();
    if (!dispatcher) return bounds;
    for (const QTimer* t : dispatcher->findChildren<QTimer*>(QLatin1StringView(kWaitRoundBoundName),
                                                             Qt::FindDirectChildrenOnly))
        bounds.push_back(t->interval());
    return bounds;
}

void QuitAsTheSystemDoes() { QCoreApplication::quit(); }

void ForgetQuit() {
    // QCoreApplication::exit outside exec() leaves the thread's quit flag set:
    // every QEventLoop::exec after it returns at once. Only exec() clears it,
    // at its start and its end: one that ends at its first turn.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    // With the toolkit's flag gone, the program's own quit request is cleared as well.
    ClearQuitRequest();
}

void AnswerMessageBoxWhenShown(int answer, const Text& text, Text* buttonTexts, std::function<void()> whileUp) {
    // Any other answer maps to NoButton, which later closes the box by its frame instead of
    // clicking.
    QMessageBox::StandardButton which = answer == IDOK       ? QMessageBox::Ok
                                        : answer == IDCANCEL ? QMessageBox::Cancel
                                        : answer == IDYES    ? QMessageBox::Yes
                                        : answer == IDNO     ? QMessageBox::No
                                                             : QMessageBox::NoButton;
    QString expectedText = ToQString(text);
    // The count lives on the heap so that it carries across the timer's ticks.
    auto tries = std::make_shared<int>(0);
    auto* timer = new QTimer();
    timer->setInterval(10);
    // Every 10 ms this scans the top-level widgets for a visible message box whose text matches
    // exactly.
    QObject::connect(timer, &QTimer::timeout, [timer, tries, which, expectedText, buttonTexts, whileUp] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible() && box->text() == expectedText) {
                timer->stop();
                // deleteLater is used because the timer is still inside its own timeout signal.
                timer->deleteLater();
                if (buttonTexts) {
                    QStringList texts;
                    // The order is fixed and buttons the box lacks are skipped: a box with only OK
                    // and Cancel yields its OK text, "|", then its Cancel text.
                    for (QMessageBox::StandardButton b :
                         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
                        if (QAbstractButton* button = box->button(b)) texts << button->text();
                    *buttonTexts = FromQString(texts.join(QLatin1Char('|')));
                }
                // The guard catches whileUp closing or deleting the box; in that case no answer is
                // given.
                QPointer<QMessageBox> up = box;
                if (whileUp) whileUp();
                if (!up) return;
                if (which == QMessageBox::NoButton) up->close();
                else up->button(which)->click();
                return;
            }
        }
        // 200 ticks at 10 ms is about two seconds. Closing every window then ends whatever modal
        // loop the test is blocked in.
        if (++*tries > 200) {
            timer->stop();
            timer->deleteLater();
            QApplication::closeAllWindows();
        }
    });
    timer->start();
}

// Every 20 ms this looks for a visible QDialog. Once one shows it waits 15 more ticks, about 300
// ms, before grabbing. After 500 ticks, about ten seconds, it stops and done still runs, with
// false when no dialog was found.
void ShootDialogWhenShown(const Text& path, std::function<void(bool saved)> done) {
    auto shownFor = std::make_shared<int>(0);
    auto tries = std::make_shared<int>(0);
    auto* timer = new QTimer();
    timer->setInterval(20);
    const QString file = ToQString(path);
    QObject::connect(timer, &QTimer::timeout, [timer, shownFor, tries, file, done] {
        QDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) dialog = d;
        const bool giveUp = ++*tries > 500;
        // A few passes after it shows, so that it has painted.
        if (!giveUp && (!dialog || ++*shownFor < 15)) return;
        timer->stop();
        timer->deleteLater();
        const bool saved = dialog && dialog->grab().save(file, "PNG");
        // Rejecting ends the dialog's own loop, so the code that opened it carries on.
        if (dialog) dialog->reject();
        if (done) done(saved);
    });
    timer->start();
}

void CloseAsTheWindowSystemDoes(WinControl& c) {
    using Sync = QWindowSystemInterface::SynchronousDelivery;
    // The close is handled before return; a window that a modal one blocks drops it inside Qt.
    if (QWindow* window = TopLevelWindowOf(c)) QWindowSystemInterface::handleCloseEvent<Sync>(window);
}

namespace {

// The template parameter chooses immediate or queued delivery for the same click.
template <class Delivery>
void ClickThroughTheWindowSystem(WinControl& c) {
    QWindow* window = TopLevelWindowOf(c);
    if (!window) return;
    QWidget* w = c.NativeWidget();
    // Window-system events use the top-level window's coordinates. A 100x40 widget at (10, 20) in
    // its window is clicked at local (60, 40).
    const QPointF local = w->mapTo(w->window(), QPointF(w->width() / 2.0, w->height() / 2.0));
    const QPointF global = w->window()->mapToGlobal(local);
    // The press reports the left button held; the release reports no button held, with left as the
    // button that changed.
    QWindowSystemInterface::handleMouseEvent<Delivery>(window, local, global, Qt::LeftButton, Qt::LeftButton,
                                                       QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Delivery>(window, local, global, Qt::NoButton, Qt::LeftButton,
                                                       QEvent::MouseButtonRelease);
}

}  // namespace

void ClickAsTheWindowSystemDoes(WinControl& c) {
    ClickThroughTheWindowSystem<QWindowSystemInterface::SynchronousDelivery>(c);
}

void QueueClickAsTheWindowSystemDoes(WinControl& c) {
    ClickThroughTheWindowSystem<QWindowSystemInterface::AsynchronousDelivery>(c);
}

int CaretFlashTime() { return QGuiApplication::styleHints()->cursorFlashTime(); }

void SetDesktopCaretFlashTime(int ms) { QGuiApplication::styleHints()->setCursorFlashTime(ms); }

namespace {
// The window the pointer is in, as the window system last told the program.
QPointer<QWindow> g_pointerWindow;
}  // namespace

// g_pointerWindow is a QPointer, so a destroyed window reads as null, and no leave is sent to it.
void MoveAsTheWindowSystemDoes(WinControl& c, int x, int y) {
    QWindow* window = TopLevelWindowOf(c);
    if (!window) return;
    QWidget* w = c.NativeWidget();
    // (x, y) is mapped into the top-level widget's coordinates, which are the QWindow's.
    const QPointF local = w->mapTo(w->window(), QPointF(x, y));
    const QPointF global = w->window()->mapToGlobal(local);
    using Sync = QWindowSystemInterface::SynchronousDelivery;
    // Off its window the pointer is the window's no more: it is told so, not moved.
    if (!QRectF(QPointF(0, 0), window->size()).contains(local)) {
        // The tracked window is cleared only when it is this window; a move off one window never
        // touches another's tracking.
        QWindowSystemInterface::handleLeaveEvent<Sync>(window);
        if (g_pointerWindow == window) g_pointerWindow = nullptr;
        return;
    }
    // Coming into a window, the pointer enters it first (and leaves the last one).
    if (g_pointerWindow != window) {
        // The previous window gets its leave before this one gets its enter, the order the window
        // system uses.
        if (g_pointerWindow) QWindowSystemInterface::handleLeaveEvent<Sync>(g_pointerWindow);
        QWindowSystemInterface::handleEnterEvent<Sync>(window, local, global);
        g_pointerWindow = window;
    }
    QWindowSystemInterface::handleMouseEvent<Sync>(window, local, global, Qt::NoButton, Qt::NoButton,
                                                   QEvent::MouseMove);
}

void PointerTo(FakeInputState& input, WinControl& c, int x, int y) {
    // The fake cursor is set first, so a poll run during the move reads the new position; it takes
    // screen coordinates, hence ClientToScreen.
    const PointInfo p = c.ClientToScreen(PointInfo{x, y});
    input.SetCursorPos(p.X, p.Y);
    MoveAsTheWindowSystemDoes(c, x, y);
}

// Only an enter is sent, with no move. Tracking is set to this window without a leave for any
// other window.
void PointerUncoveredAsTheWindowSystemDoes(WinControl& c, int x, int y) {
    using Sync = QWindowSystemInterface::SynchronousDelivery;
    QWindow* window = TopLevelWindowOf(c);
    if (!window) return;
    QWidget* w = c.NativeWidget();
    const QPointF local = w->mapTo(w->window(), QPointF(x, y));
    QWindowSystemInterface::handleEnterEvent<Sync>(window, local, w->window()->mapToGlobal(local));
    g_pointerWindow = window;
}

// Only the leave is sent, so the fake cursor and Qt's pointer position stay where they were.
void PointerCoveredAsTheWindowSystemDoes(WinControl& c) {
    using Sync = QWindowSystemInterface::SynchronousDelivery;
    QWindow* window = TopLevelWindowOf(c);
    if (!window) return;
    QWindowSystemInterface::handleLeaveEvent<Sync>(window);
    if (g_pointerWindow == window) g_pointerWindow = nullptr;
}

namespace {

// Only visible file dialogs are kept, in top-level order.
QList<QFileDialog*> FileDialogsUp() {
    QList<QFileDialog*> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialogs.append(d);
    return dialogs;
}

}  // namespace

// The check is re-posted on each dispatch until a visible file dialog appears, and the last one
// found is used.
void TypeIntoFileDialogWhenShown(const Text& name, std::function<void()> then) {
    PostZeroTimer([name, then] {
        const QList<QFileDialog*> dialogs = FileDialogsUp();
        if (dialogs.isEmpty()) return TypeIntoFileDialogWhenShown(name, then);
        // selectFile fills in the name as typed text and does not accept the dialog.
        dialogs.last()->selectFile(ToQString(name));
        then();
    });
}

namespace {

// The question a file dialog asks (a file to replace): a message box of its
// own, found also when the dialog itself has gone from the screen.
QMessageBox* FileDialogQuestion() {
    // Only the box's own visibility is tested, with its parent being a file dialog, so the
    // question is found even after the dialog has hidden itself.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w);
            box && box->isVisible() && qobject_cast<QFileDialog*>(box->parentWidget()))
            return box;
    return nullptr;
}

}  // namespace

void AcceptFileDialogWhenShown(const Text& name, std::function<void(bool asked)> whileAsked) {
    TypeIntoFileDialogWhenShown(name, [whileAsked] {
        // The guard protects the dialog in case it is deleted before accept is called.
        QPointer<QFileDialog> dialog = FileDialogsUp().last();
        auto ran = std::make_shared<bool>(false);
        // The question's own loop runs the look; about two seconds without it
        // and the dialog has not asked.
        auto tries = std::make_shared<int>(0);
        // The look holds itself through the shared pointer so it can reschedule. Clearing it at
        // the end breaks that cycle; pending timers still hold copies, but ran is set by then, so
        // they return at once.
        auto look = std::make_shared<std::function<void()>>();
        *look = [ran, tries, look, whileAsked] {
            if (*ran) return;
            if (FileDialogQuestion()) {
                *ran = true;
                whileAsked(true);
            } else if (++*tries > 200) {
                *ran = true;
                whileAsked(false);
            } else {
                QTimer::singleShot(10, *look);
            }
        };
        QTimer::singleShot(0, *look);
        // As its save button: QFileDialog keeps its override protected.
        if (dialog) static_cast<QDialog*>(dialog.data())->accept();
        // Reached when accept returned without the look seeing a question. The ran flag makes
        // whileAsked run exactly once, from whichever path comes first.
        if (!*ran) {
            *ran = true;
            whileAsked(false);
        }
        *look = nullptr;
    });
}

// Returns false when no question is up or it has no Yes button.
bool AnswerFileDialogsQuestionYes() {
    QMessageBox* box = FileDialogQuestion();
    if (!box || !box->button(QMessageBox::Yes)) return false;
    box->button(QMessageBox::Yes)->click();
    return true;
}

// Returns true when at least one dialog was rejected.
bool CancelFileDialogs() {
    const QList<QFileDialog*> dialogs = FileDialogsUp();
    for (QFileDialog* d : dialogs) d->reject();
    return !dialogs.isEmpty();
}

bool IsModalDialogUp() { return QApplication::activeModalWidget() != nullptr; }

// Returns false when no modal widget is up or it has no native window yet.
bool ModalDialogStaysOnTop() {
    QWidget* modal = QApplication::activeModalWidget();
    QWindow* window = modal ? modal->windowHandle() : nullptr;
    return window && window->flags().testFlag(Qt::WindowStaysOnTopHint);
}

bool IsOnScreen(const WinControl& c) {
    const QWindow* window = TopLevelWindowOf(c);
    // handle() is the platform window, which stays null until the native window exists.
    return window && window->handle() && c.NativeWidget()->window()->isVisible();
}

bool CloseAsTheWindowManagerDoesOnceModal(WinControl& c) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    QWidget* w = c.NativeWidget();
    // Returns false off X11 or without a widget. Otherwise it returns true at once and the timer
    // does the work later.
    if (!x11 || !x11->connection() || !w) return false;
    xcb_connection_t* connection = x11->connection();
    QPointer<QWidget> top = w->window();
    auto tries = std::make_shared<int>(0);
    auto* timer = new QTimer();
    timer->setInterval(10);
    // Every 10 ms this waits for a visible modal widget while the top-level widget still lives.
    // After 500 ticks, about five seconds, it stops without sending anything.
    QObject::connect(timer, &QTimer::timeout, [timer, tries, top, connection] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !top) {
            if (++*tries > 500) {
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        // Interns the atom by name, creating it when absent (only_if_exists 0), and gives
        // XCB_ATOM_NONE when no reply comes. xcb replies are freed with free.
        auto atom = [connection](const char* name) {
            xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
            xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
            free(r);
            return a;
        };
        // A 32-bit ClientMessage of type WM_PROTOCOLS carrying WM_DELETE_WINDOW and a time is the
        // ICCCM close request.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = static_cast<xcb_window_t>(top->winId());
        event.type = atom("WM_PROTOCOLS");
        event.data.data32[0] = atom("WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the X server delivers the event to the client that created the
        // destination window, here this program.
        xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        // The flush makes the request leave now rather than waiting in xcb's buffer.
        xcb_flush(connection);
        QPointer<QWidget> shown = modal;
        // Two seconds later a modal that is still a visible QDialog is rejected; a modal widget
        // that is not a QDialog is left up.
        QTimer::singleShot(2000, [shown] {
            if (auto* dialog = qobject_cast<QDialog*>(shown.data()); dialog && dialog->isVisible()) dialog->reject();
        });
    });
    timer->start();
    return true;
}

std::shared_ptr<int> WatchNativeWindowChanges(WinControl& c) {
    QWidget* w = c.NativeWidget();
    if (!w) return nullptr;
    class Watcher : public QObject {
    public:
        // The watcher is parented to the widget, so it is destroyed with it, while the shared
        // count outlives both.
        Watcher(QWidget* widget, std::shared_ptr<int> count) : QObject(widget), count_(std::move(count)) {}
        bool eventFilter(QObject*, QEvent* e) override {
            // Returning false lets every event go on to the widget.
            if (e->type() == QEvent::WinIdChange) ++*count_;
            return false;
        }

    private:
        std::shared_ptr<int> count_;
    };
    auto count = std::make_shared<int>(0);
    w->installEventFilter(new Watcher(w, count));
    return count;
}

int CountNativeDescendantsOfClass(const WinControl& c, const char* className, bool onlyShown) {
    QWidget* w = c.NativeWidget();
    if (!w) return 0;
    int count = 0;
    // findChildren searches every descendant, but not c's own widget, and inherits compares
    // meta-object class names.
    for (const QWidget* child : w->findChildren<QWidget*>())
        if (child->inherits(className) && (!onlyShown || child->isVisible())) ++count;
    return count;
}

const void* NativeParentOf(const WinControl& c) {
    QWidget* w = c.NativeWidget();
    return w ? w->parentWidget() : nullptr;
}

Text NativeToolTip(const WinControl& c, bool* richText) {
    QWidget* w = c.NativeWidget();
    const QString tip = w ? w->toolTip() : QString();
    // mightBeRichText is Qt's heuristic, the same test a tool tip uses to decide how to show.
    if (richText) *richText = Qt::mightBeRichText(tip);
    return FromQString(tip);
}

bool NativeWindowComposedThroughGl(const WinControl& c) {
    const QWindow* window = TopLevelWindowOf(c);
    // Any surface type other than raster counts.
    return window && window->surfaceType() != QSurface::RasterSurface;
}

uint32_t ScreenColorAt(const WinControl& c, int x, int y) {
    QWidget* w = c.NativeWidget();
    // 0xFFFFFFFF means no widget, no screen, or a grab that failed.
    if (!w || !w->screen()) return 0xFFFFFFFF;
    const QPoint at = w->mapToGlobal(QPoint(x, y));
    // Grabs one pixel of the whole screen at the point's global position, so anything drawn over
    // the control shows in the result.
    const QImage image = w->screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
    return image.isNull() ? 0xFFFFFFFF : FromQColor(image.pixelColor(0, 0));
}

uint32_t NativeBaseColor(const WinControl& c) {
    QWidget* w = c.NativeWidget();
    if (!w) return 0;
    QColor color = w->palette().color(QPalette::Base);
    // The top byte is 255 minus alpha: opaque (255) gives 0, alpha 128 gives 0x7F.
    return FromQColor(color) | (static_cast<uint32_t>(255 - color.alpha()) << 24);
}

void SetNativeGeometry(WinControl& c, int x, int y, int width, int height) {
    // The geometry is set on the widget itself, bypassing the control.
    if (QWidget* w = c.NativeWidget()) w->setGeometry(x, y, width, height);
}

void SetNativeWindowState(WinControl& c, int state) {
    QWidget* w = c.NativeWidget();
    if (!w) return;
    // Any other state value gives the normal state.
    w->setWindowState(state == WindowMinimized   ? Qt::WindowMinimized
                      : state == WindowMaximized ? Qt::WindowMaximized
                                                 : Qt::WindowNoState);
}

Text NativeShownText(const WinControl& c) {
    // A label is tried first, then a line edit; any other widget gives empty text.
    if (auto* label = qobject_cast<QLabel*>(c.NativeWidget())) return FromQString(label->text());
    if (auto* line = qobject_cast<QLineEdit*>(c.NativeWidget())) return FromQString(line->text());
    return Text();
}

}  // namespace TestInput
