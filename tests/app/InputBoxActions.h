#pragma once
// A user's hand on the program's input box, for window tests: the box waits
// in its own loop, so what the user does is queued before it opens.

#include "controls/CenWuAnNiu1.h"
#include "grid/CenWuShuRuKuangLei.h"
#include "tests/support/input/TestInput.h"

#include <functional>

// Runs action once the input box is on the screen.
inline void WhenInputBoxShown(std::function<void()> action) {
    TestInput::PostZeroTimer([action] {
        if (InputBox().IsWindowVisible()) action();
        else WhenInputBoxShown(action);
    });
}

// Runs action once a text for reading is up in a box of its own.
inline void WhenReadingBoxShown(std::function<void()> action) {
    TestInput::PostZeroTimer([action] {
        if (ReadingBox() && ReadingBox()->IsWindowVisible()) action();
        else WhenReadingBoxShown(action);
    });
}

// Runs action once a modal dialog (a file dialog) is up. The action is held by
// value: the frame that asked may be gone when it runs.
inline void WhenModalDialogUp(std::function<void()> action) {
    TestInput::PostZeroTimer([action] {
        if (TestInput::IsModalDialogUp()) action();
        else WhenModalDialogUp(action);
    });
}

// A left click on the button.
inline void PressButton(CenWuAnNiu1& button) {
    TestInput::MouseDown(button.surface, TestInput::Left, 4, 4);
    TestInput::MouseUp(button.surface, TestInput::Left, 4, 4);
}
