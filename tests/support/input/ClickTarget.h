#pragma once
// A shown form whose face counts the left clicks it gets, and whether each
// came while the test marked busy (a handler that pumps or waits still on the
// stack): for tests of where the user's input is dispatched.

#include "platform/ui/PainterControl.h"
#include "platform/ui/WinForm.h"
#include "tests/support/input/TestInput.h"

#include <gtest/gtest.h>

struct ClickTarget {
    WinForm form;
    PainterControl face;
    int clicks = 0;
    bool busy = false;
    bool clickedWhileBusy = false;

    ClickTarget() {
        form.Move(100, 100, 200, 100);
        EXPECT_TRUE(form.CreateForm());
        EXPECT_TRUE(face.CreateAt(&form, 0, 0, 200, 100));
        TestInput::ShowAndActivate(form);
        face.LeftButtonUp.Bind([this](ObjectBase*, intptr_t, EventArgs&) {
            ++clicks;
            clickedWhileBusy = clickedWhileBusy || busy;
            return 0;
        });
    }
};
