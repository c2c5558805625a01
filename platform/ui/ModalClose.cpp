/*
 * Catches the window manager's close request for a window that the current modal window blocks,
 * and passes it to that window's WinForm as a RequestClose; separately, cancels each visible file
 * dialog. HonourCloseOfBlockedWindows owns the one filter held in g_filter. Each call first
 * removes any installed filter, then installs a fresh one only when turned on, an application
 * exists and an X11 connection is available. The filter looks up its two atoms once, when it is
 * built; if WM_PROTOCOLS could not be found, it passes every event through.
 */
#include "platform/ui/ModalClose.h"

#include "platform/ui/WinForm.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// only_if_exists is set, so a name the server does not know gives XCB_ATOM_NONE instead of a new
// atom; a failed reply also gives XCB_ATOM_NONE. xcb allocates the reply with malloc, hence free.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(strlen(name)), name), nullptr);
    if (!reply) return XCB_ATOM_NONE;
    xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
}

// Windows without a platform handle are skipped before winId is read, so the search never makes a
// native window for one; an id that matches no top-level window gives null.
QWindow* TopLevelOf(xcb_window_t id) {
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->handle() && static_cast<xcb_window_t>(w->winId()) == id) return w;
    return nullptr;
}

// True when window is the modal window itself or one of its own (transient)
// windows: Qt lets those take the close.
bool BelongsTo(const QWindow* window, const QWindow* modal) {
    // Walks the transient-parent chain, so a message box whose transient parent is the modal
    // dialog counts as the dialog's own.
    for (const QWindow* w = window; w; w = w->transientParent())
        if (w == modal) return true;
    return false;
}

class BlockedCloseFilter : public QAbstractNativeEventFilter {
public:
    explicit BlockedCloseFilter(xcb_connection_t* connection)
        : protocols_(InternAtom(connection, "WM_PROTOCOLS")), deleteWindow_(InternAtom(connection, "WM_DELETE_WINDOW")) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t" || protocols_ == XCB_ATOM_NONE) return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit of response_type marks an event sent by another client, which is how a
        // window manager delivers WM_DELETE_WINDOW, so it is masked off before the comparison.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        auto* client = reinterpret_cast<xcb_client_message_event_t*>(event);
        // A WM_PROTOCOLS message carries the protocol atom in its first 32-bit word; other
        // protocols, such as WM_TAKE_FOCUS, go on to Qt.
        if (client->format != 32 || client->type != protocols_ || client->data.data32[0] != deleteWindow_) return false;
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal) return false;
        QWindow* target = TopLevelOf(client->window);
        // Unknown windows, and closes of the modal window or its own transients, are left to Qt.
        if (!target || BelongsTo(target, modal)) return false;
        // Qt would drop it: the form takes it as any close, asks its handler
        // on a later turn, and the dialogs stay until the close is decided.
        auto* form = dynamic_cast<WinForm*>(WinControl::FromNative(QWidget::find(client->window)));
        if (!form) return false;
        form->RequestClose();
        // Returning true consumes the event, so Qt never sees it.
        return true;
    }

private:
    xcb_atom_t protocols_;
    xcb_atom_t deleteWindow_;
};

std::unique_ptr<BlockedCloseFilter> g_filter;

}  // namespace

void EndFileDialogs() {
    QList<QFileDialog*> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && dialog->isVisible()) dialogs.append(dialog);
    for (QFileDialog* dialog : dialogs) {
        // Rejecting a child question can delete the file dialog, so the guarded pointer is checked
        // before the dialog's own reject.
        QPointer<QFileDialog> alive = dialog;
        // Its own question (a file to replace) goes first, as cancelled.
        for (QDialog* asked : dialog->findChildren<QDialog*>())
            if (asked->isVisible()) asked->reject();
        if (alive) alive->reject();
    }
}

// Removing before installing means that calling this with true twice leaves one filter, and that
// false, or no application, leaves none.
void HonourCloseOfBlockedWindows(bool on) {
    if (g_filter) {
        if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(g_filter.get());
        g_filter.reset();
    }
    if (!on || !QCoreApplication::instance()) return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // Outside X11, or without a connection, no filter is installed.
    if (!x11 || !x11->connection()) return;
    g_filter = std::make_unique<BlockedCloseFilter>(x11->connection());
    QCoreApplication::instance()->installNativeEventFilter(g_filter.get());
}
