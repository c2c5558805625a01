// What a decided close ends: the file dialogs, as cancelled, also with a name
// typed in them; a message box stays for its reader.
#include "platform/ui/CommonDialog.h"
#include "platform/ui/ModalClose.h"
#include "platform/ui/ShellServices.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

TEST(ModalCloseTest, TheEndOfFileDialogsCancelsThemAndLeavesMessageBoxes) {
    const Text text = u"软件配置无法保存，选项的改动不会保留：/tmp/x";
    bool opened = true, boxUpAfterTheEnd = false, dialogGone = false, dialogStayed = false;
    TestInput::AnswerMessageBoxWhenShown(IDOK, text, nullptr, [&] {
        TestInput::TypeIntoFileDialogWhenShown(u"/tmp/typed.csv", [&] {
            EndFileDialogs();
            TestInput::ProcessEvents();
            dialogStayed = TestInput::CancelFileDialogs();
        });
        CommonDialog dialog;
        dialog.DialogMode = CommonDialog::SaveFile;
        opened = dialog.Open();
        TestInput::ProcessEvents();
        dialogGone = true;
        boxUpAfterTheEnd = TestInput::IsModalDialogUp();
    });
    EXPECT_EQ(MessageBoxW(nullptr, text, u"信息:", MB_OK | MB_ICONWARNING | MB_TASKMODAL), IDOK);
    EXPECT_TRUE(dialogGone);
    EXPECT_FALSE(dialogStayed);
    // Cancelled: the typed name starts nothing.
    EXPECT_FALSE(opened);
    EXPECT_TRUE(boxUpAfterTheEnd);
    EXPECT_FALSE(TestInput::IsModalDialogUp());
}
