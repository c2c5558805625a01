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

EdgeBrowserBox::EdgeBrowserBox() = default;

EdgeBrowserBox::~EdgeBrowserBox() { DestroyWindow(); }

bool EdgeBrowserBox::CreateWindowIn(void* parentWidget) {
    (void)kShareContexts;
    if (host_ && host_->IsCreated()) return true;
    auto host = std::make_unique<WebViewHostWnd>();
    if (!host->Create(parentWidget, this)) return false;
    host_ = std::move(host);
    ApplyGeometry();
    return true;
}

bool EdgeBrowserBox::IsWindowCreated() const { return host_ && host_->IsCreated(); }

void EdgeBrowserBox::DestroyWindow() {
    if (host_) host_->Destroy();
    host_.reset();
}

void* EdgeBrowserBox::NativeWidget() const { return host_ ? host_->NativeWidget() : nullptr; }

void EdgeBrowserBox::SetBounds(int x, int y, int width, int height) {
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    ApplyGeometry();
}

void EdgeBrowserBox::SetVisible(bool visible) {
    visible_ = visible;
    ApplyGeometry();
}

void EdgeBrowserBox::ApplyGeometry() {
    auto* w = static_cast<QWidget*>(NativeWidget());
    if (!w) return;
    w->setGeometry(x_, y_, width_ > 0 ? width_ : 0, height_ > 0 ? height_ : 0);
    w->setVisible(visible_);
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

Text EdgeBrowserBox::GetSource() const { return IsWindowCreated() ? host_->GetSource() : Text(); }

Text EdgeBrowserBox::GetRuntimeVersion() { return GetBrowserRuntimeVersion(); }

void EdgeBrowserBox::SetProfileFolder(const Text& folder) { BrowserProfile::SetFolder(folder); }

Text EdgeBrowserBox::ProfileFolder() { return BrowserProfile::Folder(); }
