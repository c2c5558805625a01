/*
 * Sets the caret flash time to 0 after restMs without input, and restores the user's value at the
 * next key, click, input-method or focus event. A single-shot timer counts the rest, and an
 * application-wide event filter restarts it. One watch at a time is parented to the application
 * object, so it is destroyed with it.
 */
#include "platform/ui/CaretBlinkRest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>

namespace {

class RestWatch : public QObject {
public:
    // The user's blink is read once here, before any rest can change it.
    RestWatch(int restMs, QObject* parent) : QObject(parent), userFlashMs_(Hints()->cursorFlashTime()) {
        rest_.setSingleShot(true);
        rest_.setInterval(restMs);
        connect(&rest_, &QTimer::timeout, this, [this] { Rest(); });
        // The desktop may change the blink meanwhile: that is the user's blink then.
        connect(Hints(), &QStyleHints::cursorFlashTimeChanged, this, [this](int ms) {
            // applying_ tells the program's own setCursorFlashTime apart from a desktop change, so
            // the 0 set while resting is never taken as the user's blink.
            if (!applying_) userFlashMs_ = ms;
        });
        rest_.start();
    }
    bool Resting() const { return resting_; }
    int RestMs() const { return rest_.interval(); }
    void SetRestMs(int restMs) {
        Wake();
        rest_.start(restMs);
    }
    void Wake() {
        if (!resting_) return;
        resting_ = false;
        Apply(userFlashMs_);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
            Wake();
            // Each such event restarts the full rest count.
            rest_.start();
            break;
        default:
            break;
        }
        // Events are only watched, never consumed.
        return QObject::eventFilter(watched, event);
    }

private:
    static QStyleHints* Hints() { return QGuiApplication::styleHints(); }

    void Apply(int ms) {
        applying_ = true;
        Hints()->setCursorFlashTime(ms);
        applying_ = false;
    }
    void Rest() {
        // A user flash time of 0 or less is left alone, and resting twice does nothing.
        if (resting_ || userFlashMs_ <= 0) return;
        resting_ = true;
        Apply(0);
    }

    QTimer rest_;
    int userFlashMs_;
    bool resting_ = false;
    bool applying_ = false;
};

QPointer<RestWatch> g_watch;

}  // namespace

void CaretBlinkRest::Install(int restMs) {
    if (g_watch || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    g_watch = new RestWatch(restMs, QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_watch);
}

void CaretBlinkRest::Uninstall() {
    if (!g_watch) return;
    // Woken before deletion so the user's blink comes back. The QPointer then reads null, which
    // lets Install run again.
    g_watch->Wake();
    delete g_watch.data();
}

bool CaretBlinkRest::Resting() { return g_watch && g_watch->Resting(); }

int CaretBlinkRest::RestMs() { return g_watch ? g_watch->RestMs() : 0; }

bool CaretBlinkRest::SetRestMs(int restMs) {
    if (!g_watch) return false;
    g_watch->SetRestMs(restMs);
    return true;
}
