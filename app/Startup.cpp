/*
 * Creates the application, runs the guarded start-up and the message loop, then tears down in
 * order.
 */
#include "app/Startup.h"

#include "app/startup_class.h"
#include "grid/CenWuShuRuKuangLei.h"
#include "platform/ui/Application.h"

#include <memory>

int RunApplication(int argc, char** argv) {
    Application::Create(argc, argv);
    int rc = 0;
    {
        // Registers itself as StartupObject and dies before the input box and the application are
        // released.
        auto startup = std::make_unique<startup_class>();
        rc = App::RunStartUpGuarded() ? Application::Run() : 1;
    }
    ReleaseGlobalInputBox();
    Application::Destroy();
    return rc;
}
