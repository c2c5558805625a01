// Window tests on a real X display: the window manager's close of a window that
// a modal dialog blocks.
#include "platform/ui/CommonDialog.h"
#include "platform/ui/ModalClose.h"
#include "platform/ui/WinForm.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

namespace {

// The close button of a window behind an open save dialog closes the window:
// the dialog's loop returns as a cancel and the window's close handler runs.
TEST(ModalClose, WindowManagerCloseBehindASaveDialogIsHonoured) {
    WinForm form;
    form.Move(0, 0, 400, 300);
    ASSERT_TRUE(form.CreateForm());
    TestInput::ShowAndActivate(form);
    int closing = 0, destroyed = 0;
    form.Closing.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++closing, 0; });
    form.Destroyed.Bind([&](ObjectBase*, intptr_t, EventArgs&) { return ++destroyed; });
    ASSERT_TRUE(TestInput::CloseAsTheWindowManagerDoesOnceModal(form));

    CommonDialog dialog;
    dialog.DialogMode = CommonDialog::SaveFile;
    dialog.Filter = Text(u"CSV|*.csv");
    dialog.Owner = &form;
    const bool chosen = dialog.Open();
    const int closingWhenDialogReturned = closing;
    TestInput::ProcessEvents();

    EXPECT_FALSE(chosen) << "the dialog's loop did not return as a cancel";
    EXPECT_EQ(closing, 1) << "the close handler did not run";
    EXPECT_EQ(closingWhenDialogReturned, 1) << "the close reached the window only after the dialog ended";
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(form.HasWindow());
}

// A close of the dialog's owner while the dialog is open, where the owner
// vetoes it (its question was answered Cancel): the window and the dialog stay.
// The dialogs end only once a close is decided (EndFileDialogs).
TEST(ModalClose, VetoedCloseKeepsTheWindowAndItsDialog) {
    WinForm form;
    form.Move(0, 0, 400, 300);
    ASSERT_TRUE(form.CreateForm());
    TestInput::ShowAndActivate(form);
    int closing = 0;
    bool dialogUpAfterTheVeto = false;
    form.Closing.Bind([&](ObjectBase*, intptr_t, EventArgs&) {
        ++closing;
        TestInput::PostQueuedCall([&] {
            dialogUpAfterTheVeto = TestInput::IsModalDialogUp();
            EndFileDialogs();
        });
        return 1;
    });
    ASSERT_TRUE(TestInput::CloseAsTheWindowManagerDoesOnceModal(form));

    CommonDialog dialog;
    dialog.DialogMode = CommonDialog::OpenFile;
    dialog.Owner = &form;
    EXPECT_FALSE(dialog.Open());
    TestInput::ProcessEvents();
    EXPECT_EQ(closing, 1);
    EXPECT_TRUE(dialogUpAfterTheVeto);
    EXPECT_TRUE(form.HasWindow());
    form.DestroyWindow();
    TestInput::ProcessEvents();
}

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
