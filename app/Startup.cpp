#include "app/Startup.h"

#include <cstdio>

int RunApplication(int argc, char** argv) {
    // FIXME: the main window is not built yet; the start routine only reports that.
    std::printf("岑雾·鹭禾: the main window is not built yet.\n");
    return 0;
}
