#pragma once
// The program's start routine.

// Creates the application object and the main window and runs the message loop.
// Returns the process exit code.
int RunApplication(int argc, char** argv);
