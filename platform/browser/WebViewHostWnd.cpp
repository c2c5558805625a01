#include "platform/browser/WebViewHostWnd.h"

#include "platform/browser/BrowserProfile.h"
#include "platform/browser/BrowserRuntime.h"
#include "platform/browser/EdgeBrowserBox.h"
#include "platform/browser/WebViewCookieManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/QtConvert.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPointer>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <vector>

CENWU_IMPLEMENT_CLASS(WebViewHostWnd, u"CenWu_Platform.WebViewHostWnd")

namespace {

// How many earlier navigations' addresses a read is checked against.
constexpr size_t kEarlierTargets = 8;

bool IsWebScheme(const QUrl& url) {
    QString s = url.scheme().toLower();
    return s == QLatin1String("http") || s == QLatin1String("https");
}

// The page of our views: quiet console, no pop-up windows, no certificate
// exceptions.
class HostPage : public QWebEnginePage {
public:
    HostPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
        connect(this, &QWebEnginePage::certificateError,
                [](QWebEngineCertificateError error) { error.rejectCertificate(); });
    }

protected:
    // Pop-up windows are suppressed.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
};

// The platform shows windows on a screen (not the offscreen one).
bool OnScreenPlatform() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// The page's drawing widget draws through OpenGL: Qt Quick is on its OpenGL
// path (its software renderer is named in the environment, which the graphics
// API does not tell), the application has a working GL context to share, and
// the platform draws widgets through OpenGL (the offscreen platform has GL
// contexts but not that: an OpenGL widget there leaves its window without a
// way to draw, and the window's first paint crashes).
bool DrawsThroughOpenGl() {
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL) return false;
    if (Application::QuickDrawsInSoftware() || !OnScreenPlatform()) return false;
    const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    return shared && shared->isValid();
}

}  // namespace

struct WebViewHostWnd::Impl {
    QPointer<QWebEngineView> view;
    QPointer<HostPage> page;
    EdgeBrowserBox* owner = nullptr;
    Text lastWeb;
    int notifying = 0;  // depth of our own notifications on the stack
    // Serials handed to documents on their first read, and the last one handed
    // out before the last Navigate.
    int64_t documentSerial = 0;
    int64_t navigationMark = 0;
    int loadProgress = 0;
    // The last navigation's address and the latest other ones: a document of
    // an earlier navigation can still arrive after the last Navigate (the
    // second of two quick navigations, or one the blank page did not replace).
    QUrl target;
    std::vector<QUrl> earlierTargets;
};

WebViewHostWnd::WebViewHostWnd() : impl_(std::make_unique<Impl>()) {}

WebViewHostWnd::~WebViewHostWnd() { Destroy(); }

bool WebViewHostWnd::IsCreated() const { return impl_->view && impl_->page; }

void* WebViewHostWnd::NativeWidget() const { return impl_->view.data(); }

bool WebViewHostWnd::Create(void* parentWidget, EdgeBrowserBox* owner) {
    if (IsCreated()) return true;
    if (!QCoreApplication::instance()) return false;
    // The engine aborts the process when its helper is missing: test first.
    if (!MissingBrowserRuntimeParts().IsEmpty()) return false;
    QWebEngineProfile* profile = BrowserProfile::Get();
    if (!profile) return false;

    Impl* d = impl_.get();
    d->owner = owner;
    auto* view = new QWebEngineView(static_cast<QWidget*>(parentWidget));
    auto* page = new HostPage(profile, view);
    view->setPage(page);
    // The page makes its drawing widget (a Qt Quick one) when it first starts
    // its engine side; drawn through OpenGL, it needs a top-level window of another kind:
    // added to an existing window, Qt destroys that window and makes a new one.
    // A close the window manager sent to the old one is lost then, and without
    // GL the new one cannot draw. The window must have that kind when it is made.
    if (DrawsThroughOpenGl()) {
        // A hidden OpenGL widget gives it that kind; the page starts with its
        // first load, after the window is on the screen. Starting it here cost
        // the first window some 50 ms of processor time.
        (new QOpenGLWidget(view))->hide();
    } else if (!Application::QuickDrawsInSoftware() || !OnScreenPlatform()) {
        // Drawn otherwise, the page starts now (Stop on an empty page starts it
        // and loads nothing): its widget is in place before the window exists.
        page->triggerAction(QWebEnginePage::Stop);
    }
    // Qt Quick's software renderer on a screen makes it a widget drawn into the
    // window's own image: the window keeps its kind, and the page starts with
    // its first load there too.
    d->view = view;
    d->page = page;

    ConnectPage();
    return true;
}

void WebViewHostWnd::ConnectPage() {
    QWebEnginePage* page = impl_->page;
    Liveness::Token alive = liveness_.GetToken();
    auto fire = [this, alive](EventConnection EdgeBrowserBox::*event, EventArgs args) {
        if (!*alive || !impl_->owner) return;
        ++impl_->notifying;
        (impl_->owner->*event).Fire(impl_->owner, args);
        if (*alive) --impl_->notifying;
    };
    QObject::connect(page, &QWebEnginePage::loadStarted, [fire, page]() {
        EventArgs a;
        a.TextArg = FromQString(page->requestedUrl().toString());
        fire(&EdgeBrowserBox::NavigationStarting, a);
    });
    QObject::connect(page, &QWebEnginePage::loadFinished, [fire, page](bool ok) {
        EventArgs a;
        a.Arg1 = ok ? 1 : 0;
        a.TextArg = FromQString(page->url().toString());
        fire(&EdgeBrowserBox::NavigationCompleted, a);
    });
    QObject::connect(page, &QWebEnginePage::urlChanged, [this, alive, fire](const QUrl& url) {
        if (!*alive) return;
        if (IsWebScheme(url)) impl_->lastWeb = FromQString(url.toString());
        EventArgs a;
        a.TextArg = FromQString(url.toString());
        fire(&EdgeBrowserBox::SourceChanged, a);
    });
    QObject::connect(page, &QWebEnginePage::titleChanged, [fire](const QString& title) {
        EventArgs a;
        a.TextArg = FromQString(title);
        fire(&EdgeBrowserBox::TitleChanged, a);
    });
    QObject::connect(page, &QWebEnginePage::loadProgress, [this, alive](int progress) {
        if (*alive) impl_->loadProgress = progress;
    });
}

void WebViewHostWnd::Destroy() {
    QWebEngineView* view = impl_->view.data();
    // Let go first: nothing the view reports while it goes reaches the owner.
    Detach();
    if (view) {
        view->hide();
        // Inside one of the page's own signals the view must outlive the call.
        if (impl_->notifying > 0)
            view->deleteLater();
        else
            delete view;
    }
    impl_->notifying = 0;
}

void WebViewHostWnd::Detach() {
    Impl* d = impl_.get();
    d->owner = nullptr;
    d->view = nullptr;
    d->page = nullptr;
}

bool WebViewHostWnd::IsNotifying() const { return impl_->notifying > 0; }

bool WebViewHostWnd::Navigate(const Text& url) {
    if (!IsCreated()) return false;
    // Read the way a browser's address bar does: spaces, quotes and the like
    // are escaped, not refused.
    QUrl target(ToQString(url.Trimmed()), QUrl::TolerantMode);
    if (!target.isValid()) return false;
    QString scheme = target.scheme().toLower();
    // Addresses often come from page content: no javascript:, file: or data: here.
    if (IsWebScheme(target) ? target.host().isEmpty() : scheme != QLatin1String("about")) return false;
    Impl* d = impl_.get();
    d->navigationMark = d->documentSerial;
    if (target != d->target) {
        std::erase(d->earlierTargets, target);
        if (!d->target.isEmpty()) d->earlierTargets.push_back(d->target);
        if (d->earlierTargets.size() > kEarlierTargets) d->earlierTargets.erase(d->earlierTargets.begin());
        d->target = target;
    }
    d->page->load(target);
    return true;
}

void WebViewHostWnd::Stop() {
    if (IsCreated()) impl_->page->triggerAction(QWebEnginePage::Stop);
}

bool WebViewHostWnd::DiscardPage() {
    Impl* d = impl_.get();
    // Inside one of the page's own notifications the page must outlive the call.
    if (!IsCreated() || d->notifying > 0) return false;
    // A new page is a new browsing context: its first load starts a renderer of
    // its own, and deleting the old page ends the old renderer however busy it
    // is (the view does not delete a page it lets go). The profile, and with it
    // the cookies, stays.
    QWebEnginePage* old = d->page;
    auto* page = new HostPage(old->profile(), d->view);
    d->page = page;
    d->loadProgress = 0;
    ConnectPage();
    d->view->setPage(page);
    delete old;
    return true;
}

bool WebViewHostWnd::NavigateToString(const Text& html) {
    if (!IsCreated()) return false;
    // Not waited for: after a stop part-way through a load the engine may never
    // report this load, and nothing is lost while the old page stays a little
    // longer (ReadDocument never takes it, nor this page, for a later
    // navigation's own).
    impl_->page->setHtml(ToQString(html));
    return true;
}

Text WebViewHostWnd::GetSource() const {
    return IsCreated() ? FromQString(impl_->page->url().toString()) : Text();
}

Text WebViewHostWnd::GetLastWebAddress() const { return impl_->lastWeb; }

Text WebViewHostWnd::ExecuteScriptSync(const Text& script, int* status) {
    if (status) *status = -1;
    if (!IsCreated()) return Text();
    // Each call has its own slot: a result that comes after the wait lands in
    // a slot nobody reads any more, never in the next call's.
    struct Slot {
        bool done = false;
        QVariant value;
    };
    auto slot = std::make_shared<Slot>();
    impl_->page->runJavaScript(ToQString(script), [slot](const QVariant& v) {
        slot->value = v;
        slot->done = true;
    });
    Liveness::Token alive = liveness_.GetToken();
    // The result arrives as an event: the thread sleeps until it (or another
    // event) comes. The user's input waits for the caller's next wait, so no
    // click's work runs inside this call; a quit request ends the wait.
    WaitWithoutInputFor(kSyncWaitMs, [slot, alive]() { return slot->done || !*alive; });
    if (!*alive || !slot->done) {
        if (status && *alive) *status = -2;
        return Text();
    }
    if (status) *status = 0;
    if (!slot->value.isValid() || slot->value.isNull()) return Text();
    QJsonValue json = QJsonValue::fromVariant(slot->value);
    if (json.isNull() || json.isUndefined()) return Text();
    // A bare value serialised inside an array, then unwrapped.
    QByteArray bytes = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    if (bytes.size() < 2) return Text();
    return FromQString(QString::fromUtf8(bytes.mid(1, bytes.size() - 2)));
}

BrowserDocument WebViewHostWnd::ReadDocument() {
    BrowserDocument d;
    if (!IsCreated()) return d;
    // The serial is kept in the document itself: a new document has none, so
    // its first read gives it the next one.
    const int64_t next = ++impl_->documentSerial;
    const Text json = ExecuteScriptSync(
        u"(function(){if(!window.__cenwuDocument)window.__cenwuDocument=" + Text::FromInt(next) +
        u";return [window.__cenwuDocument,document.readyState,location.href,document.documentElement.outerHTML];})();");
    const QJsonArray fields = QJsonDocument::fromJson(ToQString(json).toUtf8()).array();
    if (fields.size() != 4) return d;
    d.Serial = static_cast<int64_t>(fields[0].toDouble());
    const QString state = fields[1].toString();
    d.Whole = state == QLatin1String("interactive") || state == QLatin1String("complete");
    d.Loaded = state == QLatin1String("complete");
    d.Address = FromQString(fields[2].toString());
    d.Html = FromQString(fields[3].toString());
    const QUrl address(fields[2].toString());
    // The blank page (data:, which Navigate never loads) and a new page's empty
    // document (about:blank) are no navigation's own unless it asked for them.
    const bool placeholder = address.scheme() == QLatin1String("data") || address == QUrl(QStringLiteral("about:blank"));
    d.FromLastNavigation = d.Serial > impl_->navigationMark && (!placeholder || address == impl_->target) &&
                           std::find(impl_->earlierTargets.begin(), impl_->earlierTargets.end(), address) ==
                               impl_->earlierTargets.end();
    d.LoadProgress = impl_->loadProgress;
    return d;
}

Text WebViewHostWnd::GetCookiesSync(WebViewCookieManager* manager, const Text& address) {
    if (!manager) return Text();
    // Cookie notifications arrive as events: take in the ones already queued.
    Liveness::Token alive = liveness_.GetToken();
    ProcessPendingMessages();
    if (!*alive) return Text();
    Text target = address.Trimmed().IsEmpty() ? impl_->lastWeb : address;
    return manager->GetCookies(target);
}

Text WebViewHostWnd::GetUserAgent() const {
    if (!IsCreated()) return Text();
    return FromQString(impl_->page->profile()->httpUserAgent());
}
