// Suite set-up: browser settings before the application object exists, and a
// profile folder of the suite's own.
#include "platform/browser/EdgeBrowserBox.h"
#include "tests/support/common/BrowserTestEnvironment.h"
#include "tests/support/common/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const bool kEnvironmentSet = UseBrowserTestEnvironment();

class ProfileFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        folder_ = std::make_unique<TempDir>();
        EdgeBrowserBox::SetProfileFolder(Text::FromUtf8(folder_->Path() + "/profile"));
    }

private:
    std::unique_ptr<TempDir> folder_;
};

const auto* kProfileEnvironment = ::testing::AddGlobalTestEnvironment(new ProfileFolderEnvironment);

}  // namespace
