#pragma once
// The process's application object (the user-interface thread's event loop).

class Text;

namespace Application {

// Creates the application object once: Qt's own high-DPI scaling off, the
// program's DPI scale computed. argc/argv must outlive the application.
void Create(int& argc, char** argv);
// True once Create has run (headless tests never call it).
bool Exists();
// Runs the message loop until Quit; returns the exit code.
int Run();
// Posts a quit request with the exit code.
void Quit(int exitCode = 0);
// Destroys the application object (tests).
void Destroy();

}  // namespace Application
