#pragma once
// Shell services: the functions of platform/os/ShellServices.h, served by the
// desktop through Qt.

#include "platform/os/ShellServices.h"

// Registers (true) or withdraws (false) the desktop as the system shell;
// Application::Create and Destroy call it.
void UseQtShell(bool on);
