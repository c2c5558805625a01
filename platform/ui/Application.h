#pragma once
// The process's application object (the user-interface thread's event loop).

class Text;

namespace Application {

// Creates the application object once: Qt's own high-DPI scaling off, the
// program's DPI scale computed. argc/argv must outlive the application.
void Create(int& argc, char** argv);
// The browser view draws through Qt Quick, whose default scene graph needs GL:
// on a display without GL it gets no context and the first flush of the window
// holding the view crashes. With GL switched off (QT_XCB_GL_INTEGRATION=none)
// this names Qt Quick's software renderer (QT_QUICK_BACKEND); a backend already
// named stays. Create calls it before the application object exists, and after
// it also when the display cannot make a GL context or its GL renderer is a
// software one (IsSoftwareGlRenderer).
void ChooseQuickBackend();
// True for the name (GL_RENDERER) of a GL renderer that draws on the
// processor: Mesa's llvmpipe, softpipe and classic software rasteriser,
// SwiftShader.
bool IsSoftwareGlRenderer(const char* renderer);
// True when Qt Quick draws with its software renderer (QT_QUICK_BACKEND).
bool QuickDrawsInSoftware();
// Loads Qt's own Chinese translations (qtbase_zh_CN.qm and qtwebengine_zh_CN.qm)
// from folder, in place of those loaded before; returns how many it loaded.
// Create loads them from QtTranslationsFolder().
int LoadQtTranslations(const Text& folder);
// Qt's translations folder (QLibraryInfo::TranslationsPath).
Text QtTranslationsFolder();
// True once Create has run (headless tests never call it).
bool Exists();
// Runs the message loop until Quit; returns the exit code.
int Run();
// Posts a quit request with the exit code.
void Quit(int exitCode = 0);
// Destroys the application object (tests).
void Destroy();

}  // namespace Application
