// Suite set-up: browser settings before the application object exists, and a
// profile folder of the suite's own.
#include "tests/support/common/BrowserTestSupport.h"

namespace {
const bool kEnvironmentSet = UseBrowserTestEnvironment();
}  // namespace
