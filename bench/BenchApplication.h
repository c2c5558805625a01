#pragma once
// The application object the window-bound benchmarks need, made once on first
// use, on the offscreen platform unless the environment names another.

#include "platform/ui/Application.h"

#include <cstdlib>
#include <string>

namespace bench {

inline void EnsureApplication(const char* programName) {
    static bool made = false;
    if (made) return;
    made = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static std::string name(programName);
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    Application::Create(argc, argv);
}

}  // namespace bench
