#include "platform/browser/EdgeBrowserBox.h"

#include "platform/browser/BrowserProfile.h"
#include "platform/browser/BrowserRuntime.h"
#include "platform/browser/WebViewCookieManager.h"
#include "platform/browser/WebViewHostWnd.h"

#include <QCoreApplication>
#include <QWidget>

CENWU_IMPLEMENT_CLASS(EdgeBrowserBox, u"CenWu_Platform.EdgeBrowserBox")

namespace {
// The engine's widgets share GL contexts with the application; the attribute
// must be set before the application object exists.
const bool kShareContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();
}  // namespace

EdgeBrowserBox::EdgeBrowserBox() {
    (void)kShareContexts;
    // The page paints the whole area; no face colour behind it.
    SetBackColor(ColorOwnBackground);
}

EdgeBrowserBox::~EdgeBrowserBox() {
    DestroyWindow();
    host_.reset();
}

QWidget* EdgeBrowserBox::CreateNativeWidget(QWidget* parent) {
    auto host = std::make_unique<WebViewHostWnd>();
    if (!host->Create(parent, this)) {
        // No engine: an empty window keeps the form's layout; IsWindowCreated says false.
        host_.reset();
        return WinControl::CreateNativeWidget(parent);
    }
    host_ = std::move(host);
    return static_cast<QWidget*>(host_->NativeWidget());
}

bool EdgeBrowserBox::CreateWindowIn(WinControl* parent) {
    if (!HasWindow()) Create(parent);
    return IsWindowCreated();
}

bool EdgeBrowserBox::IsWindowCreated() const { return HasWindow() && host_ && host_->IsCreated(); }

void EdgeBrowserBox::DestroyWindow() {
    if (!HasWindow()) return;
    // The view must outlive a notification that is still on the stack.
    if (host_ && host_->IsNotifying())
        ReleaseWindowLater();
    else
        WinControl::DestroyWindow();
}

void EdgeBrowserBox::OnNativeDestroyed() {
    // The widget (and the page inside it) is gone or going: the host lets go.
    if (host_) host_->Detach();
    host_.reset();
}

WebViewHostWnd* EdgeBrowserBox::GetHostWnd() { return IsWindowCreated() ? host_.get() : nullptr; }

WebViewCookieManager* EdgeBrowserBox::GetCookieManager() { return BrowserProfile::Cookies(); }

bool EdgeBrowserBox::Navigate(const Text& url) { return IsWindowCreated() && host_->Navigate(url); }

void EdgeBrowserBox::Stop() {
    if (IsWindowCreated()) host_->Stop();
}

bool EdgeBrowserBox::NavigateToString(const Text& html) {
    return IsWindowCreated() && host_->NavigateToString(html);
}

bool EdgeBrowserBox::DiscardPage() { return IsWindowCreated() && host_->DiscardPage(); }

Text EdgeBrowserBox::GetSource() const { return IsWindowCreated() ? host_->GetSource() : Text(); }

Text EdgeBrowserBox::GetRuntimeVersion() { return GetBrowserRuntimeVersion(); }

void EdgeBrowserBox::SetProfileFolder(const Text& folder) { BrowserProfile::SetFolder(folder); }

Text EdgeBrowserBox::ProfileFolder() { return BrowserProfile::Folder(); }
