#include "platform/ui/Application.h"

#include "platform/ui/CaretBlinkRest.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ModalClose.h"
#include "platform/ui/QtConvert.h"
#include "platform/ui/ShellServices.h"
#include "platform/ui/WindowlessTimer.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

std::unique_ptr<QApplication> g_app;
std::vector<std::unique_ptr<QTranslator>> g_qtTranslators;

// Qt's own texts the program shows: dialog and message box buttons, the file
// dialog, edit menus (qtbase), the browser view's context menu (qtwebengine).
constexpr const char* kQtCatalogs[] = {"qtbase", "qtwebengine"};

void RemoveQtTranslations() {
    for (auto& t : g_qtTranslators) QCoreApplication::removeTranslator(t.get());
    g_qtTranslators.clear();
}

// CENWU_EXIT_AT_FIRST_WINDOW (for bench/startup.py): the process ends as soon
// as its first top-level window has been exposed and the paint that follows
// has run, so the time from start to the first window can be taken from outside.
class FirstWindowExit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed() && !window->parent()) QTimer::singleShot(0, [] { _exit(0); });
        }
        return false;
    }
};

constexpr char kQuickBackend[] = "QT_QUICK_BACKEND";

bool QuickBackendChosen() {
    const char* backend = getenv(kQuickBackend);
    return backend && *backend;
}

// GL_RENDERER of a context, made current on a surface of its own for the
// question; empty when it cannot be made current.
QByteArray RendererOf(QOpenGLContext& context) {
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return {};
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QByteArray renderer(name ? name : "");
    context.doneCurrent();
    return renderer;
}

// Qt Quick draws in software where GL cannot serve it well: a display that
// cannot make a GL context although nothing switched GL off, and one whose GL
// is drawn by the processor (Mesa's llvmpipe in virtual machines, remote
// desktops, Xvfb). There a window holding the browser view was composed
// through GL as a whole for every change, the brand strip's slide fifty times
// a second, and the rasteriser's threads took almost half a core while the
// program sat idle. Qt Quick reads the variable when its first window is made,
// after this. The browser engine makes its shared context with the
// application object; that one is asked, and a context of our own (a GL
// driver's start-up again) is made only without one.
void UseSoftwareQuickWithoutHardwareGl() {
    if (QuickBackendChosen() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QOpenGLContext* context = QOpenGLContext::globalShareContext();
    QOpenGLContext probe;
    if (!context && probe.create()) context = &probe;
    if (!context || !context->isValid() || Application::IsSoftwareGlRenderer(RendererOf(*context).constData()))
        setenv(kQuickBackend, "software", 0);
}

}  // namespace

void Application::ChooseQuickBackend() {
    const char* gl = getenv("QT_XCB_GL_INTEGRATION");
    if (gl && strcasecmp(gl, "none") == 0) setenv(kQuickBackend, "software", 0);
}

int Application::LoadQtTranslations(const Text& folder) {
    RemoveQtTranslations();
    if (!QCoreApplication::instance() || folder.IsEmpty()) return 0;
    const QString dir = ToQString(folder);
    for (const char* catalog : kQtCatalogs) {
        auto translator = std::make_unique<QTranslator>();
        // The exact file only: no fallback to a catalog of another language.
        const QString file = QString::fromLatin1(catalog) + QStringLiteral("_zh_CN.qm");
        if (!QFileInfo::exists(dir + QLatin1Char('/') + file) || !translator->load(file, dir)) continue;
        QCoreApplication::installTranslator(translator.get());
        g_qtTranslators.push_back(std::move(translator));
    }
    return static_cast<int>(g_qtTranslators.size());
}

Text Application::QtTranslationsFolder() { return FromQString(QLibraryInfo::path(QLibraryInfo::TranslationsPath)); }

void Application::Create(int& argc, char** argv) {
    if (QCoreApplication::instance()) return;
    // The program scales by its own DPI arithmetic; Qt must not scale again.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    ChooseQuickBackend();
    g_app = std::make_unique<QApplication>(argc, argv);
    UseSoftwareQuickWithoutHardwareGl();
    // The program speaks Chinese; so do Qt's own dialogs, whatever the locale.
    LoadQtTranslations(QtTranslationsFolder());
    UpdateDpiScaleFromScreen();
    WatchQuitEvents();
    HonourCloseOfBlockedWindows(true);
    CaretBlinkRest::Install();
    if (const char* probe = getenv("CENWU_EXIT_AT_FIRST_WINDOW"); probe && *probe == '1')
        g_app->installEventFilter(new FirstWindowExit(g_app.get()));
    // Code below the window framework pumps messages and runs timers through
    // these services.
    UseQtMessagePump(true);
    UseQtTimers(true);
    UseQtShell(true);
}

bool Application::IsSoftwareGlRenderer(const char* renderer) {
    if (!renderer) return false;
    const QByteArray name = QByteArray(renderer).toLower();
    for (const char* software : {"llvmpipe", "softpipe", "software rasterizer", "swiftshader"})
        if (name.contains(software)) return true;
    return false;
}

bool Application::QuickDrawsInSoftware() {
    const char* backend = getenv(kQuickBackend);
    return backend && strcmp(backend, "software") == 0;
}

bool Application::Exists() { return QCoreApplication::instance() != nullptr; }

int Application::Run() {
    if (!QCoreApplication::instance()) return 0;
    // A quit requested before the loop runs (inside a wait, say) ends it at once.
    int code = IsQuitRequested() ? RequestedExitCode() : QApplication::exec();
    ClearQuitRequest();
    return code;
}

void Application::Quit(int exitCode) {
    if (!QCoreApplication::instance()) return;
    RequestQuit(exitCode);
    QCoreApplication::exit(exitCode);
}

void Application::Destroy() {
    HonourCloseOfBlockedWindows(false);
    UseQtShell(false);
    UseQtTimers(false);
    UseQtMessagePump(false);
    RemoveQtTranslations();
    g_app.reset();
}
