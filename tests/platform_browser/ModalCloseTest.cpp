// Window tests on a real X display: a modal dialog and the window it blocks.
#include "platform/ui/CommonDialog.h"
#include "platform/ui/TestInput.h"
#include "platform/ui/WinForm.h"

#include <gtest/gtest.h>

namespace {

// The owner's window goes while its dialog runs (a close handler let it go):
// the dialog goes with it and its loop returns as a cancel.
TEST(ModalClose, OwnerWindowGoingEndsItsDialog) {
    WinForm form;
    form.Move(0, 0, 400, 300);
    ASSERT_TRUE(form.CreateForm());
    TestInput::ShowAndActivate(form);
    TestInput::PostQueuedCall([&] { form.DestroyWindow(); });
    CommonDialog dialog;
    dialog.DialogMode = CommonDialog::SaveFile;
    dialog.Owner = &form;
    EXPECT_FALSE(dialog.Open());
    EXPECT_FALSE(form.HasWindow());
    TestInput::ProcessEvents();
}

}  // namespace
