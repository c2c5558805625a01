#include "platform/ui/Application.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

namespace {
std::unique_ptr<QApplication> g_app;
}

void Application::Create(int& argc, char** argv) {
    if (QCoreApplication::instance()) return;
    // The program scales by its own DPI arithmetic; Qt must not scale again.
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    g_app = std::make_unique<QApplication>(argc, argv);
}

bool Application::Exists() { return QCoreApplication::instance() != nullptr; }

int Application::Run() { return QCoreApplication::instance() ? QApplication::exec() : 0; }

void Application::Quit(int exitCode) {
    if (QCoreApplication::instance()) QCoreApplication::exit(exitCode);
}

void Application::Destroy() { g_app.reset(); }
